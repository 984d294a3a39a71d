#include "ui/widgets/opener_focus.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <QWidget>

namespace {

class OpenerFocus : public QObject {
public:
    using QObject::QObject;

    void Tell(QWidget *window, QWidget *opener) { Entry(window).told = opener; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        // Menus, lists that drop down and tips hand the focus back themselves.
        const Qt::WindowType kind = window->windowType();
        if (!window->isWindow() || kind == Qt::Popup || kind == Qt::ToolTip)
            return false;
        // Spontaneous shows and hides are the window system's (minimising,
        // restoring), not a window being opened or closed.
        if (type == QEvent::Show && !event->spontaneous())
            Entry(window).shownFrom = OtherActiveWindow(window);
        else if (type == QEvent::Hide && !event->spontaneous() && ActivationLeavesWith(window))
            GiveBack(window);
        // The window system can still activate a window after it has gone,
        // answering a request made while it was shown.
        else if (type == QEvent::WindowActivate && !window->isVisible())
            GiveBack(window);
        return false;
    }

private:
    struct Openers {
        QPointer<QWidget> told;
        QPointer<QWidget> shownFrom;
    };

    Openers &Entry(QWidget *window)
    {
        if (!openers_.contains(window))
            connect(window, &QObject::destroyed, this, [this, window] { openers_.remove(window); });
        return openers_[window];
    }

    static QWidget *OtherActiveWindow(const QWidget *window)
    {
        QWidget *active = QApplication::activeWindow();
        return active != window ? active : nullptr;
    }

    // Whether the window going takes the program's activation with it: the
    // window system's focus is with it, or with a window already gone (Qt
    // forgets the active window as it hides, and the window system tells
    // the next one later). A window closed behind another that has the
    // focus leaves that one active, and a program the user has left stays
    // left.
    static bool ActivationLeavesWith(const QWidget *window)
    {
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            return false;
        const QWindow *focus = QGuiApplication::focusWindow();
        return !focus || focus == window->windowHandle() || !focus->isVisible();
    }

    QWidget *OpenerOf(const QWidget *window) const
    {
        const auto found = openers_.constFind(window);
        if (found != openers_.cend() && found->told)
            return found->told;
        if (QWidget *parent = window->parentWidget())
            return parent->window();
        return found != openers_.cend() ? found->shownFrom.data() : nullptr;
    }

    void GiveBack(const QWidget *window) const
    {
        QWidget *opener = OpenerOf(window);
        if (opener && opener->isVisible() && !opener->isMinimized())
            opener->activateWindow();
    }

    QHash<const QObject *, Openers> openers_;
};

OpenerFocus &Rule()
{
    static OpenerFocus *rule = [] {
        auto *made = new OpenerFocus(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    return *rule;
}

} // namespace

void ReturnFocusToOpeners()
{
    Rule();
}

void SetOpener(QWidget *window, QWidget *opener)
{
    Rule().Tell(window, opener);
}
