// The open and save file dialogs: a dialog from the standard layout (or the caller's template,
// which uses the same control ids) listing the files of a folder that match the chosen type,
// the folder's ancestors and subfolders, and the root and home folders as the "drives". The
// caller's hook sees each message before the dialog does.
#include "platform/win/CommDlg.h"

#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBoxService.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/DialogTemplateWriter.h"
#include "platform/win/Message.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- the standard layout --------------------------------------------------------------------

struct LayoutItem {
    // Position and size are in dialog units, which the dialog manager scales by the font: x and cx
    // in quarters of the base width, y and cy in eighths of the base height.
    int16_t x, y, cx, cy;
    int16_t id;
    BYTE classCode; // 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x85 combo box
    // Added to WS_CHILD | WS_VISIBLE, which the template writer sets for each item, so only the
    // extra style bits stand here.
    DWORD style;
    const char* text;
};

constexpr DWORD TAB = WS_TABSTOP;
constexpr BYTE BUTTON = 0x80, EDIT = 0x81, STATIC = 0x82, LISTBOX = 0x83, COMBOBOX = 0x85;

// The order counts: it is the tab order, and a label's mnemonic moves the focus to a control after
// it, so labels precede what they name. A combo box's height includes its dropped list, which is
// why the drives box (114 + 68) reaches below the dialog's 134 units. The file list sorts itself;
// the folder list and both combo boxes must not, since their row numbers index folderTargets,
// types and drives.
const LayoutItem standardLayout[] = {
    {6, 6, 90, 9, ID_COMMDLG_NAME_LABEL, STATIC, 0, "File &Name:"},
    {6, 16, 90, 12, ID_COMMDLG_FILE_NAME, EDIT, ES_AUTOHSCROLL | WS_BORDER | TAB, ""},
    {6, 32, 90, 68, ID_COMMDLG_FILE_LIST, LISTBOX,
     LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | TAB, ""},
    {110, 6, 92, 9, -1, STATIC, 0, "&Directories:"},
    {110, 16, 92, 9, ID_COMMDLG_FOLDER, STATIC, SS_NOPREFIX, ""},
    {110, 32, 92, 68, ID_COMMDLG_FOLDER_LIST, LISTBOX, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | TAB,
     ""},
    {6, 104, 90, 9, ID_COMMDLG_TYPES_LABEL, STATIC, 0, "List Files of &Type:"},
    {6, 114, 90, 36, ID_COMMDLG_FILE_TYPES, COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL | TAB, ""},
    {110, 104, 92, 9, ID_COMMDLG_DRIVES_LABEL, STATIC, 0, "Dri&ves:"},
    {110, 114, 92, 68, ID_COMMDLG_DRIVES, COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL | TAB, ""},
    {208, 6, 50, 14, IDOK, BUTTON, BS_DEFPUSHBUTTON | WS_GROUP | TAB, "OK"},
    {208, 24, 50, 14, IDCANCEL, BUTTON, WS_GROUP | TAB, "Cancel"},
    {208, 46, 50, 14, ID_COMMDLG_HELP, BUTTON, WS_GROUP | TAB, "&Help"},
    {208, 68, 50, 12, ID_COMMDLG_READ_ONLY, BUTTON, BS_AUTOCHECKBOX | WS_GROUP | TAB, "&Read Only"},
};

// The standard template, in the Win16 layout the dialog manager reads.
DialogTemplateWriter standardTemplate(bool save) {
    DialogTemplateWriter out(275, 134, save ? "Save As" : "Open");
    for (const LayoutItem& item : standardLayout) {
        // Only this label differs between opening and saving; it is found by id, so the rows can
        // be reordered freely.
        const bool typesLabel = item.id == ID_COMMDLG_TYPES_LABEL;
        out.item(item.classCode, WORD(item.id), item.style, item.x, item.y, item.cx, item.cy,
                 typesLabel && save ? "Save File as &Type:" : item.text);
    }
    return out;
}

// ---- the dialog -----------------------------------------------------------------------------

// The room the text of the current folder has before it is shortened from the left.
constexpr size_t FOLDER_TEXT_ROOM = 26;
// The most characters of the filter record read, however it ends.
constexpr size_t FILTER_LIMIT = 4096;

struct FileType {
    std::string description;
    std::vector<std::string> patterns;
};

// Everything one running dialog knows. It lives on the stack of runFileDialog, and the window
// procedure reaches it through openDialogs, so the window must be gone before that function
// returns.
struct DialogState {
    // The caller's structure: read during set-up, written only when a file name is accepted, so a
    // cancelled dialog leaves its fields as they were.
    OPENFILENAME* ofn{nullptr};
    bool save{false};
    // Absolute, normalised and without a trailing separator except for the root. fillFolders
    // relies on this when it climbs to the ancestors and compares with the drives.
    std::string folder;
    std::vector<FileType> types;
    // Counts from 0, while the caller's nFilterIndex counts from 1; initialise and acceptName
    // convert between them.
    int typeIndex{0};
    // A pattern typed into the name field takes the place of the type's until the type
    // changes.
    std::vector<std::string> typedPatterns;
    // The full path behind each row of the folder list, in row order. The rows show only an
    // indented last component, so the two must be filled together.
    std::vector<std::string> folderTargets;
    // The rows of the drives box: the root at 0 and, when usable, the home folder at 1.
    std::vector<std::string> drives;
    // The hook hears of nothing before its WM_INITDIALOG.
    bool hookStarted{false};
};

// Maps a window to its state, because the dialog procedure receives only a handle. Entries are
// added at WM_INITDIALOG and removed at WM_DESTROY; several dialogs can be open at once, as when a
// hook opens another.
std::map<HWND, DialogState*>& openDialogs() {
    static std::map<HWND, DialogState*> table;
    return table;
}

// Splits at semicolons, dropping leading blanks and empty parts: "*.txt; *.doc;" gives "*.txt" and
// "*.doc". Blanks after a pattern stay part of it.
std::vector<std::string> splitPatterns(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test is <= so that text ending in a semicolon gets one last, empty part, which is
    // dropped before the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        std::string p =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!p.empty() && p.front() == ' ')
            p.erase(p.begin());
        if (!p.empty())
            out.push_back(p);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// Reads pairs of zero-terminated strings, a description then its patterns, until an empty
// description. "Text\0*.txt;*.log\0\0" gives one type with two patterns. A null filter gives no
// types, and currentPatterns then falls back to "*".
std::vector<FileType> readFilter(LPCSTR filter) {
    std::vector<FileType> out;
    if (!filter)
        return out;
    size_t at = 0;
    // Reads one string and steps over its terminator. The result is false for an empty string,
    // which ends the list, and also when the limit is reached before a terminator.
    auto next = [&](std::string& s) {
        s.clear();
        while (at < FILTER_LIMIT && filter[at])
            s += filter[at++];
        if (at >= FILTER_LIMIT)
            return false;
        ++at;
        return !s.empty();
    };
    std::string description, patterns;
    while (next(description)) {
        // The result is ignored on purpose of the pairing: a type with an empty pattern string is
        // still kept, so the rows of the types box stay in step with the caller's filter numbers.
        next(patterns);
        out.push_back({description, splitPatterns(patterns)});
        if (at >= FILTER_LIMIT)
            break;
    }
    return out;
}

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

// The error_code form does not throw: a path that is missing or cannot be examined simply counts
// as no folder. A symbolic link to a folder counts as one.
bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// An absolute name replaces the folder, any other is taken relative to it. Normalising works on
// the text alone: "/home/user" with "../docs/a.txt" gives "/home/docs/a.txt", without consulting
// the disk or resolving links.
std::string joined(const std::string& folder, const std::string& name) {
    if (!name.empty() && name[0] == '/')
        return fs::path(name).lexically_normal().string();
    return (fs::path(folder) / name).lexically_normal().string();
}

// A folder's text without its trailing separator, except for the root.
std::string folderText(std::string path) {
    // The separator has to go because parent_path of "/home/user/" is "/home/user", which would
    // give the folder list the same level twice.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Fits the path into 26 characters. "/home/user/projects/reports/2020" has 32; from the end,
// "/2020", "/reports" and "/projects" make 22, and with the 4 of "/..." exactly 26, so "/user" is
// left out and the result is "/.../projects/reports/2020".
std::string shortFolderText(const std::string& folder) {
    if (folder.size() <= FOLDER_TEXT_ROOM)
        return folder;
    // Whole components from the end, behind "/...".
    std::string tail;
    size_t end = folder.size();
    while (end > 0) {
        size_t slash = folder.rfind('/', end - 1);
        if (slash == std::string::npos)
            break;
        std::string part = folder.substr(slash, end - slash);
        // The last component is taken whatever its length, so that tail is never left empty here;
        // the 4 stands for the "/..." in front.
        if (!tail.empty() && tail.size() + part.size() + 4 > FOLDER_TEXT_ROOM)
            break;
        tail = part + tail;
        end = slash;
    }
    // Reached when the last component alone is too long: its final 21 characters are kept, and
    // with "/..." and "/" they fill the 26 exactly.
    if (tail.size() + 4 > FOLDER_TEXT_ROOM)
        tail = "/" + tail.substr(tail.size() - (FOLDER_TEXT_ROOM - 5));
    return "/..." + tail;
}

// Typed patterns win over the chosen type's, and "*" stands in when neither has any, so callers
// can count on at least one pattern.
std::vector<std::string> currentPatterns(const DialogState& s) {
    if (!s.typedPatterns.empty())
        return s.typedPatterns;
    if (s.typeIndex >= 0 && size_t(s.typeIndex) < s.types.size() &&
        !s.types[size_t(s.typeIndex)].patterns.empty())
        return s.types[size_t(s.typeIndex)].patterns;
    return {"*"};
}

bool matchesAny(const std::string& name, const std::vector<std::string>& patterns) {
    // Case is ignored, so "*.TXT" finds "notes.txt". "*.*" is taken to mean every file, as under
    // DOS; fnmatch alone would demand a dot and miss "Makefile".
    for (const std::string& p : patterns)
        if (p == "*.*" || ::fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

void fillFiles(HWND dialog, DialogState& s) {
    HWND list = GetDlgItem(dialog, ID_COMMDLG_FILE_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    const std::vector<std::string> patterns = currentPatterns(s);
    std::error_code ec;
    // Both the opening and each step report through ec instead of throwing. An unreadable folder
    // leaves the list empty, and a failure midway keeps the names already added.
    for (fs::directory_iterator it(s.folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Kept apart from ec, so one entry whose type cannot be read is skipped without ending the
        // loop.
        std::error_code kind;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(kind))
            continue;
        if (matchesAny(name, patterns))
            SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str()));
    }
}

void fillFolders(HWND dialog, DialogState& s) {
    HWND list = GetDlgItem(dialog, ID_COMMDLG_FOLDER_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    s.folderTargets.clear();
    // The folder's ancestors from the root, each indented one step further, then its
    // subfolders one step further still.
    std::vector<std::string> chain;
    // The root is its own parent, which ends the climb: "/home/user" gives "/home/user", "/home",
    // "/", turned round afterwards so that the root comes first.
    for (fs::path p = s.folder;; p = p.parent_path()) {
        chain.push_back(p.string());
        if (p == p.parent_path() || p.empty())
            break;
    }
    std::reverse(chain.begin(), chain.end());
    size_t depth = 0;
    for (const std::string& c : chain) {
        const std::string name = c == "/" ? "/" : fs::path(c).filename().string();
        // Two blanks for each level, but no more than 16, so that names in deep folders remain
        // visible in the narrow list.
        const std::string label = std::string(std::min<size_t>(depth, 8) * 2, ' ') + name;
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(label.c_str()));
        s.folderTargets.push_back(c);
        ++depth;
    }
    // Taken before the subfolders are added, when the last row is the open folder itself: row 2
    // for "/home/user".
    const int16_t current = int16_t(s.folderTargets.size() - 1);
    std::vector<std::string> subfolders;
    std::error_code ec;
    for (fs::directory_iterator it(s.folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (!name.empty() && name[0] != '.' && it->is_directory(kind))
            subfolders.push_back(name);
    }
    // Directory order is arbitrary and the list box does not sort, so the names are sorted before
    // rows and targets are added in step.
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& name : subfolders) {
        const std::string label = std::string(std::min<size_t>(depth, 8) * 2, ' ') + name;
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(label.c_str()));
        s.folderTargets.push_back(joined(s.folder, name));
    }
    SendMessage(list, LB_SETCURSEL, WPARAM(current), 0);
    SetDlgItemText(dialog, ID_COMMDLG_FOLDER, shortFolderText(s.folder).c_str());
    // The drive the folder lies on: the home folder when it is inside it, else the root.
    int16_t drive = 0;
    for (size_t i = 1; i < s.drives.size(); ++i) {
        const std::string& d = s.drives[i];
        // The added "/" keeps "/home/username" from counting as inside "/home/user".
        if (s.folder == d || s.folder.rfind(d + "/", 0) == 0)
            drive = int16_t(i);
    }
    SendDlgItemMessage(dialog, ID_COMMDLG_DRIVES, CB_SETCURSEL, WPARAM(drive), 0);
}

// Moves to a folder and refills both lists; a path that is no folder changes nothing. Typed
// patterns survive the move, so the same filter applies in the new folder.
void changeFolder(HWND dialog, DialogState& s, const std::string& folder) {
    if (!isFolder(folder))
        return;
    // The argument may refer to an element of folderTargets, which fillFolders clears, so it must
    // be used up here and not read afterwards.
    s.folder = folderText(fs::path(folder).lexically_normal().string());
    fillFolders(dialog, s);
    fillFiles(dialog, s);
}

std::string itemText(HWND dialog, int16_t id) {
    char text[1024];
    GetDlgItemText(dialog, id, text, int16_t(sizeof text));
    return text;
}

// Returns an empty string when nothing is selected, since LB_GETCURSEL then yields a negative
// index. The reported length leaves out the terminator, hence the extra byte.
std::string listText(HWND list, LRESULT index) {
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (index < 0 || length < 0)
        return "";
    std::string text(size_t(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void warn(HWND dialog, const DialogState& s, const std::string& text) {
    const char* caption = s.ofn->lpstrTitle ? s.ofn->lpstrTitle : (s.save ? "Save As" : "Open");
    showMessageBox(dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

// Here room counts the terminator: with room 8, "report.txt" becomes "report.". A null or
// zero-sized target is left alone, which makes the file title optional for the caller.
void copyBounded(char* to, DWORD room, const std::string& text) {
    if (!to || room == 0)
        return;
    const size_t n = std::min<size_t>(text.size(), room - 1);
    std::memcpy(to, text.data(), n);
    to[n] = 0;
}

// OK: a pattern filters the list, a folder is entered, a file name ends the dialog.
void acceptName(HWND dialog, DialogState& s) {
    std::string typed = itemText(dialog, ID_COMMDLG_FILE_NAME);
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    while (!typed.empty() && typed.front() == ' ')
        typed.erase(typed.begin());
    // With the name field empty, OK enters the folder selected in the list, provided it is not the
    // one already open.
    if (typed.empty()) {
        const LRESULT sel = SendDlgItemMessage(dialog, ID_COMMDLG_FOLDER_LIST, LB_GETCURSEL, 0, 0);
        if (sel >= 0 && size_t(sel) < s.folderTargets.size() &&
            s.folderTargets[size_t(sel)] != s.folder)
            changeFolder(dialog, s, s.folderTargets[size_t(sel)]);
        return;
    }
    const std::string path = joined(s.folder, typed);
    if (hasWildcard(typed)) {
        const fs::path p(path);
        if (hasWildcard(p.parent_path().string()) || !isFolder(p.parent_path().string())) {
            warn(dialog, s,
                 path + "\nPath not found.\nPlease verify that the correct path was given.");
            return;
        }
        // Set before changeFolder, which refills the file list from these patterns.
        s.typedPatterns = splitPatterns(p.filename().string());
        changeFolder(dialog, s, p.parent_path().string());
        SetDlgItemText(dialog, ID_COMMDLG_FILE_NAME, p.filename().string().c_str());
        return;
    }
    // A folder, including "..", is entered rather than returned, and the field then shows the
    // patterns in force in place of the name.
    if (isFolder(path)) {
        changeFolder(dialog, s, path);
        std::string patterns;
        for (const std::string& p : currentPatterns(s))
            patterns += (patterns.empty() ? "" : ";") + p;
        SetDlgItemText(dialog, ID_COMMDLG_FILE_NAME, patterns.c_str());
        return;
    }
    std::string chosen = path;
    const fs::path named(chosen);
    // "report" with the default "txt" becomes "report.txt", while "report.old" stays as typed.
    // This comes before the existence checks so that they examine the name that will be returned.
    if (s.ofn->lpstrDefExt && *s.ofn->lpstrDefExt && !named.has_extension())
        chosen += std::string(".") + s.ofn->lpstrDefExt;
    const std::string folder = fs::path(chosen).parent_path().string();
    // A file that must exist needs an existing folder too, so either flag leads to this check, and
    // the user learns which part of the path is wrong.
    if ((s.ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !isFolder(folder)) {
        warn(dialog, s,
             chosen + "\nPath not found.\nPlease verify that the correct path was given.");
        return;
    }
    std::error_code ec;
    if ((s.ofn->Flags & OFN_FILEMUSTEXIST) && !fs::is_regular_file(chosen, ec)) {
        warn(dialog, s,
             chosen + "\nFile not found.\nPlease verify that the correct file name was given.");
        return;
    }
    // The 1 is for the terminator. Checking here means the copy below cannot shorten the path; the
    // dialog stays open for another try.
    if (!s.ofn->lpstrFile || chosen.size() + 1 > s.ofn->nMaxFile) {
        warn(dialog, s, chosen + "\nThe path is too long for this program.");
        return;
    }
    copyBounded(s.ofn->lpstrFile, s.ofn->nMaxFile, chosen);
    // Offsets count from the start of the path: "/home/user/report.txt" gives 11 for the name and
    // 18 for the extension. Without an extension the second offset is the path's length, pointing
    // at the terminator.
    const size_t nameAt = chosen.rfind('/') + 1;
    s.ofn->nFileOffset = UINT(nameAt);
    const size_t dot = chosen.rfind('.');
    s.ofn->nFileExtension =
        UINT(dot != std::string::npos && dot > nameAt ? dot + 1 : chosen.size());
    copyBounded(s.ofn->lpstrFileTitle, s.ofn->nMaxFileTitle, chosen.substr(nameAt));
    s.ofn->nFilterIndex = DWORD(s.typeIndex + 1);
    if (IsDlgButtonChecked(dialog, ID_COMMDLG_READ_ONLY))
        s.ofn->Flags |= OFN_READONLY;
    else
        s.ofn->Flags &= ~OFN_READONLY;
    // Comes last, after all results are stored: IDOK is the value runFileDialog turns into TRUE.
    EndDialog(dialog, IDOK);
}

// Fills the state and the controls in dependent order: types before the name and file list, which
// need the patterns, and drives before fillFolders, which selects one of them.
void initialise(HWND dialog, DialogState& s) {
    OPENFILENAME& ofn = *s.ofn;
    if (ofn.lpstrTitle)
        SetWindowText(dialog, ofn.lpstrTitle);
    s.types = readFilter(ofn.lpstrFilter);
    // Zero or a number past the last type selects the first one.
    s.typeIndex =
        ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= s.types.size() ? int(ofn.nFilterIndex - 1) : 0;
    HWND types = GetDlgItem(dialog, ID_COMMDLG_FILE_TYPES);
    for (const FileType& t : s.types)
        SendMessage(types, CB_ADDSTRING, 0, LPARAM(t.description.c_str()));
    SendMessage(types, CB_SETCURSEL, WPARAM(s.typeIndex), 0);
    s.drives = {"/"};
    if (const char* home = std::getenv("HOME");
        home && *home && isFolder(home) && folderText(home) != "/")
        s.drives.push_back(folderText(fs::path(home).lexically_normal().string()));
    HWND drives = GetDlgItem(dialog, ID_COMMDLG_DRIVES);
    for (const std::string& d : s.drives)
        SendMessage(drives, CB_ADDSTRING, 0, LPARAM(d.c_str()));
    // The folder: the one the given path names, else the initial one, else the current one.
    std::string given;
    // Reading stops at nMaxFile even when the caller's buffer holds no terminator.
    if (ofn.lpstrFile)
        given.assign(ofn.lpstrFile, ::strnlen(ofn.lpstrFile, ofn.nMaxFile));
    std::string folder;
    if (ofn.lpstrInitialDir && isFolder(ofn.lpstrInitialDir))
        folder = ofn.lpstrInitialDir;
    if (folder.empty()) {
        std::error_code ec;
        folder = fs::current_path(ec).string();
        if (ec || folder.empty())
            folder = "/";
    }
    // Made absolute so that the climb in fillFolders ends at the root.
    folder = fs::absolute(folder).lexically_normal().string();
    std::string name = given;
    if (const size_t slash = given.rfind('/'); slash != std::string::npos) {
        // The slash is kept so that "/notes" yields the root and not an empty folder. "/etc/hosts"
        // gives folder "/etc" and name "hosts"; if the folder does not exist, the whole given text
        // stays in the name field.
        const std::string part = joined(folder, given.substr(0, slash + 1));
        if (isFolder(part)) {
            folder = part;
            name = given.substr(slash + 1);
        }
    }
    s.folder = folderText(folder);
    if (name.empty()) {
        for (const std::string& p : currentPatterns(s))
            name += (name.empty() ? "" : ";") + p;
    }
    SetDlgItemText(dialog, ID_COMMDLG_FILE_NAME, name.c_str());
    // Keeps what the user types within the 1024-byte buffer of itemText.
    SendDlgItemMessage(dialog, ID_COMMDLG_FILE_NAME, EM_LIMITTEXT, 1000, 0);
    fillFolders(dialog, s);
    fillFiles(dialog, s);
    // A caller's template may leave this control out. When it is merely hidden it is still checked
    // or cleared, because acceptName reads it back into the flags.
    if (HWND readOnly = GetDlgItem(dialog, ID_COMMDLG_READ_ONLY)) {
        if (ofn.Flags & OFN_HIDEREADONLY)
            ShowWindow(readOnly, SW_HIDE);
        CheckDlgButton(dialog, ID_COMMDLG_READ_ONLY, (ofn.Flags & OFN_READONLY) ? 1 : 0);
    }
    if (!(ofn.Flags & OFN_SHOWHELP))
        if (HWND help = GetDlgItem(dialog, ID_COMMDLG_HELP))
            ShowWindow(help, SW_HIDE);
}

void command(HWND dialog, DialogState& s, int16_t id, WORD code) {
    switch (id) {
    case IDOK:
        acceptName(dialog, s);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        break;
    case ID_COMMDLG_FILE_TYPES:
        // Other notifications from the box are ignored. Choosing a type drops any typed pattern,
        // which would otherwise keep hiding the type's own.
        if (code == CBN_SELCHANGE) {
            const LRESULT sel = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
            if (sel >= 0 && size_t(sel) < s.types.size()) {
                s.typeIndex = int(sel);
                s.typedPatterns.clear();
                fillFiles(dialog, s);
            }
        }
        break;
    case ID_COMMDLG_FILE_LIST:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            HWND list = GetDlgItem(dialog, id);
            const std::string name = listText(list, SendMessage(list, LB_GETCURSEL, 0, 0));
            // The name goes into the field first because acceptName reads it from there; a double
            // click thus takes the same path, with the same checks, as OK.
            if (!name.empty())
                SetDlgItemText(dialog, ID_COMMDLG_FILE_NAME, name.c_str());
            if (code == LBN_DBLCLK && !name.empty())
                acceptName(dialog, s);
        }
        break;
    case ID_COMMDLG_FOLDER_LIST:
        // A single click only selects; acceptName uses that selection when the name field is
        // empty.
        if (code == LBN_DBLCLK) {
            const LRESULT sel = SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0);
            if (sel >= 0 && size_t(sel) < s.folderTargets.size())
                changeFolder(dialog, s, s.folderTargets[size_t(sel)]);
        }
        break;
    case ID_COMMDLG_DRIVES:
        if (code == CBN_SELCHANGE) {
            const LRESULT sel = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
            if (sel >= 0 && size_t(sel) < s.drives.size())
                changeFolder(dialog, s, s.drives[size_t(sel)]);
        }
        break;
    default:
        break;
    }
}

// Nonzero means the hook handled the message. Without the flag, a hook function, or a finished
// set-up, the answer is 0 and the dialog handles it.
UINT callHook(const DialogState& s, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s.hookStarted || !(s.ofn->Flags & OFN_ENABLEHOOK) || !s.ofn->lpfnHook)
        return 0;
    return s.ofn->lpfnHook(dialog, message, wParam, lParam);
}

LRESULT fileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* s = reinterpret_cast<DialogState*>(lParam);
        if (!s)
            return FALSE;
        // Registered before the controls are filled, so messages arriving meanwhile find the
        // state, though the hook does not hear of them yet.
        openDialogs()[dialog] = s;
        initialise(dialog, *s);
        s->hookStarted = true;
        // Called after set-up so the hook sees filled controls and can alter them; it gets the
        // caller's structure as lParam, and its answer is not used.
        callHook(*s, dialog, WM_INITDIALOG, 0, LPARAM(s->ofn));
        SetFocus(GetDlgItem(dialog, ID_COMMDLG_FILE_NAME));
        // From 0 to -1 selects the whole text, so typing replaces the suggested name.
        SendDlgItemMessage(dialog, ID_COMMDLG_FILE_NAME, EM_SETSEL, 0, LPARAM(MAKELONG(0, -1)));
        // FALSE tells the dialog manager that the focus has already been set.
        return FALSE;
    }
    auto found = openDialogs().find(dialog);
    if (found == openDialogs().end())
        return FALSE;
    DialogState& s = *found->second;
    if (message == WM_DESTROY) {
        // The hook is told, but its answer cannot prevent the entry's removal; a leftover entry
        // would point at a state that no longer exists.
        callHook(s, dialog, message, wParam, lParam);
        openDialogs().erase(dialog);
        return FALSE;
    }
    if (callHook(s, dialog, message, wParam, lParam))
        return TRUE;
    if (message == WM_COMMAND) {
        // The control id is in wParam and the notification code in the high word of lParam, the
        // 16-bit message layout.
        command(dialog, s, int16_t(wParam), HIWORD(DWORD(lParam)));
        return TRUE;
    }
    return FALSE;
}

BOOL runFileDialog(OPENFILENAME* ofn, bool save) {
    if (!ofn)
        return FALSE;
    DialogState state;
    state.ofn = ofn;
    state.save = save;
    // Stays -1 when no dialog could be made, so the caller gets FALSE just as after Cancel.
    int16_t result = -1;
    const LPARAM param = LPARAM(&state);
    // With this flag hInstance holds the global block of a template, not an instance, and it takes
    // precedence over a template name.
    if ((ofn->Flags & OFN_ENABLETEMPLATEHANDLE) && ofn->hInstance) {
        result = DialogBoxIndirectParam(0, HGLOBAL(ofn->hInstance), ofn->hwndOwner, &fileDialogProc,
                                        param);
    } else if ((ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName) {
        result = DialogBoxParam(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner,
                                &fileDialogProc, param);
    } else {
        const DialogTemplateWriter layout = standardTemplate(save);
        HWND dialog = createDialogFromTemplate(0, layout.bytes.data(), layout.bytes.size(),
                                               ofn->hwndOwner, &fileDialogProc, param);
        if (dialog) {
            result = runModalDialog(dialog);
            // runModalDialog leaves the window in place. Destroying it here, while state still
            // exists, lets WM_DESTROY reach the hook and clear the table.
            DestroyWindow(dialog);
        }
    }
    return result == IDOK ? TRUE : FALSE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return runFileDialog(ofn, false);
}

// Saving differs from opening in captions and the type label; which checks a name must pass
// depends on the caller's flags alone.
BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return runFileDialog(ofn, true);
}
