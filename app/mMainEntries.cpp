#include "mMainEntries.h"
#include "mOperators.h"

#include "Translator.h"

namespace {

// What an entry is: a toolbar button (its mask character counts), a menu that only opens (it
// acts on nothing itself, and its entries say what is refused), or an entry that acts.
enum class Kind { Button, Menu, Command };
// Who sees an entry, and who may use it.
enum class Who { Everyone, Master };
// What the docking station changes: nothing; the entry waits for one; the entry is the way to
// connect again, usable whenever none answers (Home, on every page).
enum class Station { Any, Needed, Reconnects };

struct Entry {
    const char* name;
    const char* caption; // as designed; translated whenever the window is
    Kind kind;
    Who sees;
    Who uses;
    Station station;
};
// Every entry of the main window and its rights: a name that is not here is hidden and refused.
// The toolbar's buttons come first, in their order.
constexpr Who All = Who::Everyone, Master = Who::Master;
const Entry kEntries[] = {
    {"home", TR_TEXT("Home"), Kind::Button, All, All, Station::Reconnects},
    {"download", TR_TEXT("Download"), Kind::Button, All, All, Station::Needed},
    {"reports", TR_TEXT("Reports"), Kind::Button, All, All, Station::Any},
    {"setup", TR_TEXT("Setup"), Kind::Button, Master, Master, Station::Any},
    {"mnuFile", TR_TEXT("&File"), Kind::Menu, All, All, Station::Any},
    {"mnuFileArchive", TR_TEXT("&Archive Events"), Kind::Command, All, Master, Station::Any},
    {"mnuFileBackup", TR_TEXT("&Backup"), Kind::Command, All, Master, Station::Any},
    {"mnuFileRestore", TR_TEXT("&Restore"), Kind::Command, All, Master, Station::Any},
    {"mnuFileExit", TR_TEXT("E&xit"), Kind::Command, All, All, Station::Any},
    {"mnuTools", TR_TEXT("&Tools"), Kind::Menu, Master, Master, Station::Any},
    {"mnuToolsPipeOptions", TR_TEXT("&Reader Options"), Kind::Command, Master, Master,
     Station::Needed},
    {"mnuToolsClearPipe", TR_TEXT("&Erase Reader"), Kind::Command, Master, Master, Station::Needed},
    {"mnuToolsReaderFW", TR_TEXT("Reader Firmware Version"), Kind::Command, Master, Master,
     Station::Any},
    {"mnuViewOptions", TR_TEXT("Com &Options..."), Kind::Command, Master, Master, Station::Any},
    // A submenu, yet refused while busy like the entries in it.
    {"mnuUserMaintenance", TR_TEXT("User &Maintenance"), Kind::Command, Master, Master,
     Station::Any},
    {"mnuUMAdmin", TR_TEXT("&Master"), Kind::Command, Master, Master, Station::Any},
    {"mnuUMUser", TR_TEXT("&User"), Kind::Command, Master, Master, Station::Any},
    {"mnuToolCompany", TR_TEXT("Company &Info"), Kind::Command, Master, Master, Station::Any},
    {"mnuToolsLanguage", TR_TEXT("&Language"), Kind::Command, Master, Master, Station::Any},
    {"mnuHelp", TR_TEXT("&Help"), Kind::Menu, All, All, Station::Any},
    {"mnuHelpContents", TR_TEXT("&Contents"), Kind::Command, All, All, Station::Any},
    {"mnuHelpAbout", TR_TEXT("&About "), Kind::Command, All, All, Station::Any},
};

const Entry* entryOf(const QString& name) {
    for (const Entry& e : kEntries)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

// The page each toolbar button opens: a button of the table above without its row here opens
// nothing.
struct ToolbarButton {
    const char* key;
    ToolbarPage opens;
};
const ToolbarButton kToolbarPages[] = {
    {"home", ToolbarPage::Home},
    {"download", ToolbarPage::Download},
    {"reports", ToolbarPage::Reports},
    {"setup", ToolbarPage::Setup},
};

} // namespace

ToolbarPage MainToolbarPage(const QString& key) {
    for (const ToolbarButton& b : kToolbarPages)
        if (key == QLatin1String(b.key))
            return b.opens;
    return ToolbarPage::None;
}

const QStringList& MainToolbarKeys() {
    static const QStringList keys = [] {
        QStringList out;
        for (const Entry& e : kEntries)
            if (e.kind == Kind::Button)
                out << QLatin1String(e.name);
        return out;
    }();
    return keys;
}

const QStringList& MainEntryNames() {
    static const QStringList names = [] {
        QStringList out;
        for (const Entry& e : kEntries)
            out << QLatin1String(e.name);
        return out;
    }();
    return names;
}

QString MainEntryCaption(const QString& name) {
    const Entry* e = entryOf(name);
    return e ? QLatin1String(e->caption) : QString();
}

MainEntryState MainEntry(const QString& name, const MainEntryInputs& in) {
    const Entry* e = entryOf(name);
    const bool master = in.userType == Operator::Master;
    // Hidden alone, an action still runs when it is triggered: hidden is refused as well.
    if (!e || (e->sees == Who::Master && !master))
        return {false, false};
    if (e->kind == Kind::Menu)
        return {true, true};
    if (in.busy)
        return {true, false};
    const bool allowed = e->uses == Who::Everyone || master;
    bool enabled = allowed;
    if (e->kind == Kind::Button) {
        const int button = MainToolbarKeys().indexOf(name);
        enabled = enabled && button < in.mask.size() && in.mask.at(button) == QLatin1Char('1');
    }
    if (e->station == Station::Needed && !in.docked)
        enabled = false;
    if (e->station == Station::Reconnects && !in.docked)
        enabled = allowed;
    return {true, enabled};
}
