/*
 * Carries out one download run and the single-file download. DownloadEntries resets the
 * DownloadRun, opens a session, picks the selected entries from the list lines and, when one of
 * them is a Space-Track entry, logs in through it. It then hands each entry in order to an
 * EntryPass, which checks, fetches, unpacks, validates and stores it, or records why not. A server
 * that answers 403, 429 or 5xx, or cannot be reached, is skipped for the rest of the run. Later,
 * on the user-interface thread, CloseDownloadRun turns the same DownloadRun (its notice, failures
 * and updated main list) into the closing messages.
 */
#include "engine/downloads/download_run.h"

#include "engine/downloads/http_session.h"
#include "engine/downloads/space_track.h"
#include "engine/downloads/unpack.h"
#include "engine/files/data_files.h"
#include "engine/files/download_list.h"
#include "engine/files/element_files.h"
#include "engine/runtime/ui_hooks.h"
#include "engine/runtime/worker_tasks.h"
#include "engine/satellites/main_list_update.h"

#include <map>
#include <optional>

namespace {

// Only so many lines are searched for the Space-Track entry that logs in.
constexpr std::size_t LoginSearchLines = 256;

void ShowProgress(const DownloadRun &run, std::string text)
{
    // An empty progress callback means nothing is shown; the text is moved into the posted call so
    // that it outlives this function.
    if (run.progress)
        PostToUiThread([progress = run.progress, text = std::move(text)] { progress(text); });
}

// The server part of a link, as the run tells servers apart: the host, with
// the port when the link names one.
std::string ServerOf(const std::string &host, const std::string &port)
{
    // For example, host h with port 8080 gives "h:8080", and h with no port gives "h", so the same
    // host on two ports counts as two servers.
    return port.empty() ? host : host + ":" + port;
}

// Whether the whole answer came: its last non-blank line is the second line
// of its last element set. An answer cut short (a server that closed early
// and sent no length to check) ends inside a line or between the lines of
// a set.
bool EndsWithWholeSet(std::string_view text, const ElementList &sets)
{
    std::string_view last;
    // Trailing blank lines are passed over, so an answer that ends in empty lines still counts as
    // whole.
    ForEachTextLine(text, [&](std::string_view line) {
        if (!TrimText(line).empty())
            last = line;
    });
    // An answer with no parsed sets is never whole; both sides are trimmed, so trailing spaces or
    // a carriage return do not matter.
    return !sets.empty() && TrimText(last) == sets.back().Line2.str();
}

// What the user is told of a login that failed for reason.
std::string LoginMessage(LoginResult result, const std::string &reason)
{
    const std::string skipped = "\n\nThe \"(ST)\" entries are not downloaded in this run; ";
    // A refused login needs no "try again" note; a failure with any other result, such as
    // Unreachable, gets the connection message.
    if (result == LoginResult::Refused)
        return "Space-Track Login Failed - Check Username or Password";
    if (result == LoginResult::Failed)
        return "Space-Track Login Failed - " + reason + skipped + "try again later.";
    return "Failed to Connect to The Space-Track or Internet\n\n" + reason + skipped
           + "check the internet connection and try again later.";
}

// The state of one run's download pass.
class EntryPass {
public:
    EntryPass(InternetSession &session, DownloadRun &run) : session_(session), run_(run) {}

    // These stay at their defaults when no selected Space-Track entry lies within the first
    // LoginSearchLines lines, so any later Space-Track entry fails with "no Space-Track login".
    bool loggedIn = false;
    std::string loginFailure = "no Space-Track login";
    int stored = 0;

    void Download(const DownloadEntry &entry)
    {
        ShowProgress(run_, "Download in Progress..." + entry.Name + ".tle");
        std::string reason;
        // Each failed entry adds one line, which FailureReport later lists under the closing
        // message.
        if (!Fetch(entry, reason))
            run_.failures.push_back(DownloadItemText(entry) + ": " + reason);
    }

    // Asks the server of link nothing more in this run.
    void SkipServer(const std::string &link, const std::string &why)
    {
        std::string scheme, host, port;
        // A link that cannot be split marks nothing, since no server can be named for it.
        if (SplitWebLink(link, scheme, host, port))
            skipped_.emplace(ServerOf(host, port), why);
    }

private:
    // Stores the entry's result; false with the reason when it is not stored.
    bool Fetch(const DownloadEntry &entry, std::string &reason)
    {
        std::string scheme, host, port;
        // The cheap checks come first, so a bad entry costs no request.
        if (!IsPlainFileName(entry.Name)) {
            reason = "the name is no plain file name (letters, digits, '.', '_', '-')";
            return false;
        }
        if (!SplitWebLink(entry.Link, scheme, host, port)) {
            reason = "the link is no http or https link";
            return false;
        }
        if (entry.Kind < DownloadPlainText || entry.Kind > DownloadZipArchive) {
            reason = "unknown kind of download";
            return false;
        }
        if (entry.Tag == SpaceTrackTag && !loggedIn) {
            reason = loginFailure;
            return false;
        }
        const std::string server = ServerOf(host, port);
        // The key includes the port, so only the exact server that failed earlier is passed over.
        if (const auto skipped = skipped_.find(server); skipped != skipped_.end()) {
            reason = "not requested: " + server + " " + skipped->second + " earlier in this run";
            return false;
        }
        FetchResult result;
        if (!HttpDownload(session_, entry.Link, result)) {
            // Only these answers, and an unreachable server, stop later requests; a 404, for
            // example, fails just this entry, and later entries on the same server are still
            // asked.
            if (result.status == 403 || result.status == 429 || result.status >= 500)
                skipped_.emplace(server, "answered HTTP " + std::to_string(result.status));
            else if (result.unreachable)
                skipped_.emplace(server, "could not be reached");
            reason = result.reason;
            return false;
        }
        std::string text;
        // UnpackBytes sets the reason and enforces the session's size limit. Only non-plain kinds
        // count as unpack failures, which the closing message reports separately.
        if (!UnpackBytes(result.body, entry.Kind, session_.Settings().maxBytes, text, reason)) {
            if (entry.Kind != DownloadPlainText)
                ++run_.unpackFailures;
            return false;
        }
        // Each check from here on leaves the old file in place, because nothing has been written
        // yet.
        if (text.empty()) {
            reason = "empty answer";
            return false;
        }
        ElementList sets;
        ParseTleText(text, sets);
        if (sets.empty()) {
            reason = "the answer holds no element set";
            return false;
        }
        if (!EndsWithWholeSet(text, sets)) {
            reason = "the answer is cut short: it ends inside an element set";
            return false;
        }
        // SaveFileAtomically fills the reason when it fails; stored rises only after a successful
        // write.
        if (!SaveFileAtomically(run_.updateFolder + entry.Name + ".tle", text, &reason))
            return false;
        ++stored;
        return true;
    }

    InternetSession &session_;
    DownloadRun &run_;
    // Servers asked nothing more, with what they did.
    std::map<std::string, std::string> skipped_;
};

} // namespace

int DownloadEntries(const std::vector<std::string> &lines, const web_t &web, DownloadRun &run)
{
    // Every result field is reset, so a DownloadRun that is used again carries nothing over from
    // an earlier run.
    run.failures.clear();
    run.unpackFailures = 0;
    run.stopped = false;
    run.toldUser = false;
    const DownloadSettings settings = DownloadConfig();
    std::unique_ptr<InternetSession> session = OpenInternetSession(settings);
    run.notice.clear();
    run.mainListUpdated = false;
    run.futureSets = 0;
    // Without a session the run ends before the main-list update, so mainListUpdated stays false.
    if (!session) {
        run.notice = "Failed to Connect to The INTERNET";
        run.toldUser = true;
        return 0;
    }
    std::vector<DownloadEntry> selected;
    std::optional<std::size_t> login; // index in selected of the entry that logs in
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DownloadEntry entry;
        if (!ParseDownloadEntry(lines[i], entry) || !entry.Selected)
            continue;
        // login records the position in selected, not the line number, so it can index selected
        // directly.
        if (!login && i < LoginSearchLines && entry.Tag == SpaceTrackTag)
            login = selected.size();
        selected.push_back(std::move(entry));
    }

    EntryPass pass(*session, run);
    if (login) {
        // Missing credentials end the whole run: no entry is fetched and the main list is not
        // updated.
        if (TrimText(web.user).empty() || TrimText(web.password).empty()) {
            run.notice = "Failed - Missing Username or Password\n\nEnter the Space-Track Username and Password, "
                         "or uncheck the \"(ST)\" entries.";
            run.toldUser = true;
            return 0;
        }
        const std::string &link = selected[*login].Link;
        const std::string loginUrl = SpaceTrackLoginUrl(link);
        std::string reason = "the link is no http or https link";
        // An empty login URL fails with the default reason set above, and no request is made.
        const LoginResult result = loginUrl.empty()
                                       ? LoginResult::Failed
                                       : SpaceTrackLogin(*session, loginUrl, web.user, web.password, reason);
        pass.loggedIn = result == LoginResult::LoggedIn;
        if (!pass.loggedIn) {
            pass.loginFailure = reason;
            // An unreachable login server is also skipped for every other entry of that server.
            if (result == LoginResult::Unreachable)
                pass.SkipServer(link, "could not be reached");
            run.notice = LoginMessage(result, reason);
        }
    }
    for (const DownloadEntry &entry : selected) {
        // The stop flag is read only between entries, so the entry in progress always finishes.
        if (DownloadStop)
            break;
        pass.Download(entry);
    }
    // A stopped run skips the main-list update and returns what it has stored so far.
    if (DownloadStop) {
        run.stopped = true;
        return pass.stored;
    }
    // The update runs even when stored is 0, working from whatever files are already in the update
    // folder.
    if (web.updatemain && run.mainList) {
        ShowProgress(run, "Update in Progress...Updating Main Satellites");
        UpdateElementsFromTleFiles(*run.mainList, run.updateFolder, &run.futureSets);
        run.mainListUpdated = true;
    }
    return pass.stored;
}

std::string FailureReport(const DownloadRun &run)
{
    std::string text;
    // With failures "a: x" and "b: y" and no notice, the result is "\n\na: x\nb: y"; a notice N
    // makes it "\n\nN\n\na: x\nb: y".
    for (const std::string &failure : run.failures)
        text += "\n" + failure;
    if (!text.empty())
        text.insert(0, "\n");
    return run.notice.empty() ? text : "\n\n" + run.notice + text;
}

UserMessage StoredFilesMessage(int stored)
{
    return UserMessage{"Downloaded and Processed " + std::to_string(stored) + " File(s)", "Download",
                       MessageKind::Information};
}

std::vector<UserMessage> CloseDownloadRun(const DownloadRun &run, std::optional<UserMessage> closing)
{
    std::vector<UserMessage> messages;
    if (closing) {
        closing->text += FailureReport(run);
        messages.push_back(std::move(*closing));
    } else if (!run.notice.empty() && !run.stopped) {
        messages.push_back({run.notice, "Connection", MessageKind::Error});
    }
    // The main-list message always comes last, after the run's own message.
    if (run.mainListUpdated && run.mainList)
        messages.push_back(ApplyUpdatedMainList(*run.mainList, run.futureSets));
    return messages;
}

bool DownloadSingleFile(const std::string &url, const std::string &folder, const std::string &fileName,
                        std::string &reason)
{
    // The checks run in order and the first failure sets the reason. Success means reason is still
    // empty, including after SaveFileAtomically, which fills it on failure. The body is saved as
    // it came, without unpacking or checking for element sets.
    reason.clear();
    std::unique_ptr<InternetSession> session = OpenInternetSession(DownloadConfig());
    std::string scheme, host, port;
    FetchResult result;
    if (!session)
        reason = "No Internet Connection";
    else if (!IsPlainFileName(fileName))
        reason = "the name is no plain file name";
    else if (!SplitWebLink(url, scheme, host, port))
        reason = "the link is no http or https link";
    else if (HttpDownload(*session, url, result))
        SaveFileAtomically(folder + fileName, result.body, &reason);
    else
        reason = result.reason;
    return reason.empty();
}
