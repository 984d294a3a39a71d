// The commands that open a modal window for one use.
#include "main_window_fixture.h"

#include "ui/about/about_box.h"
#include "ui/downloads/web_window.h"
#include "ui/hooks_install.h"
#include "ui/location/loc_wnd.h"
#include "ui/message_box_answer.h"
#include "ui/names_editor/names_editor_window.h"
#include "ui/options/options_window.h"
#include "ui/satellite_info/satellite_info_window.h"
#include "ui/selector/sat_selector.h"
#include "ui/sun_moon_data/data_window.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

class DialogCommandsTest : public MainWindowTest {
protected:
    // The main window, active in front of the prediction and analysis
    // windows, which the window system could activate when a window goes.
    TfrMainWnd &StartInFrontOfToolWindows()
    {
        TfrMainWnd &window = Start();
        window.menu_linetabular->trigger();
        window.menu_analysis->trigger();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }

    static std::string ActiveWindowName()
    {
        const QWidget *active = QApplication::activeWindow();
        return active ? active->metaObject()->className() : "none";
    }

    // Whether the main window is the active one once the events have run.
    static bool ActiveAgain(const TfrMainWnd &window)
    {
        return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 2000);
    }
};

// Each command opens its window modally; closed by its close box or by
// Escape, the window hands the activation back to the main window.
TEST_F(DialogCommandsTest, EachCommandOpensItsWindowModallyAndTheMainWindowIsActiveAfterIt)
{
    TfrMainWnd &window = StartInFrontOfToolWindows();
    // The window each command opens, told by its class.
    const struct {
        QAction *command;
        const char *className;
    } commands[] = {
        {window.menu_satdata, TfrSatDataWnd::staticMetaObject.className()},
        {window.tb_info, TfrInfoWnd::staticMetaObject.className()},
        {window.menu_options, TfrOptionWnd::staticMetaObject.className()},
        {window.menu_about, TfrAboutBox::staticMetaObject.className()},
        {window.menu_location, TfrLocWnd::staticMetaObject.className()},
        {window.menu_satellite, TfrSatSelectorWnd::staticMetaObject.className()},
        {window.menu_planets, TfrDataWnd::staticMetaObject.className()},
        {window.menu_webupdate, TfrWebWnd::staticMetaObject.className()},
    };
    for (const auto &entry : commands) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(entry.className) + (escape ? " closed by Escape" : " closed by its close box"));
            QString opened;
            QTimer::singleShot(0, [&opened, escape] {
                QWidget *modal = QApplication::activeModalWidget();
                ASSERT_NE(modal, nullptr);
                opened = modal->metaObject()->className();
                if (escape)
                    QTest::keyClick(modal, Qt::Key_Escape);
                else
                    modal->close();
            });
            entry.command->trigger();
            EXPECT_EQ(opened.toStdString(), entry.className);
            EXPECT_TRUE(ActiveAgain(window)) << "active: " << ActiveWindowName();
        }
    }
    EXPECT_EQ(window.menu_satdata->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(window.menu_about->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F10));
}

// A location applied without making it the default: the question goes, then
// the location window, and the main window is the active one again.
TEST_F(DialogCommandsTest, ALocationAppliedAndNotMadeTheDefaultLeavesTheMainWindowActive)
{
    TfrMainWnd &window = StartInFrontOfToolWindows();
    // The program's own message boxes, not the recorder.
    const UiHooks recorder = Hooks();
    InstallUiHooks(qApp);
    std::unique_ptr<MessageBoxAnswer> question;
    QTimer::singleShot(0, [&question] {
        auto *location = qobject_cast<TfrLocWnd *>(QApplication::activeModalWidget());
        ASSERT_NE(location, nullptr);
        location->bn_modify->click();
        location->txt_agl->setText("25");
        question = std::make_unique<MessageBoxAnswer>(QMessageBox::No);
        location->bn_apply->click();
    });
    window.menu_location->trigger();
    Hooks() = recorder;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text, "Save as \"Default Location\"?");
    EXPECT_NEAR(Observer.Height, 25.0, 1e-9);
    EXPECT_TRUE(ActiveAgain(window)) << "active: " << ActiveWindowName();
}
