/*
 * Main window that hosts one page at a time under a toolbar and a title strip, with menus and a
 * two-panel status bar, and drives the serial link to the docking station. Every menu entry and
 * toolbar button is wired through Bind. ApplyEntries recomputes which entries are visible and
 * enabled from MainEntry, given the operator type, docking state, busy state and the page's
 * toolbar mask, and reruns whenever any of these changes. The Go methods swap pages through
 * ShowPage, which owns the page and asks the current one before replacing it. Placement is
 * restored during construction, adjusted on first show and saved on close, and closing waits while
 * a link sequence runs.
 */
#include "frmMain.h"

#include "HelpViewer.h"
#include "Page.h"
#include "Settings.h"
#include "Twips.h"
#include "cReaderOptions.h"
#include "cSerialLink.h"
#include "frmArchive.h"
#include "frmMDISetup.h"
#include "frmMdiDownload.h"
#include "frmMdiMenu.h"
#include "frmMdiReports.h"
#include "frmPrpComms.h"
#include "mBackup.h"
#include "mConnect.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"
#include "mMainTools.h"
#include "mTranslations.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));

    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);

    pctMenu = new QWidget(central);
    pctMenu->setObjectName(QStringLiteral("pctMenu"));
    pctMenu->setAutoFillBackground(true);
    pctMenu->setStyleSheet(
        QStringLiteral("#pctMenu { background: #e9f1f7; border-bottom: 1px solid #9db4c8; }"));
    auto* menuLayout = new QVBoxLayout(pctMenu);
    menuLayout->setContentsMargins(2, 2, 2, 2);
    menuLayout->setSpacing(0);
    // The toolbar sits inside the strip's layout, above the title label, not in a main-window
    // toolbar area.
    toolbar = new QToolBar(pctMenu);
    toolbar->setObjectName(QStringLiteral("tbrMain"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setMovable(false);
    lblTitle = new QLabel(pctMenu);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);
    lblTitle->setStyleSheet(QStringLiteral("color: #1f3f63; padding: 4px 0px;"));
    menuLayout->addWidget(toolbar);
    menuLayout->addWidget(lblTitle);
    centralLayout->addWidget(pctMenu);

    auto* host = new QWidget(central);
    host->setObjectName(QStringLiteral("pageHost"));
    // ShowPage adds each page to this layout.
    pageHost = new QVBoxLayout(host);
    pageHost->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the page host all the height the menu strip does not need.
    centralLayout->addWidget(host, 1);
    setCentralWidget(central);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    auto* panel1 = new QWidget(bar);
    auto* panel1Layout = new QHBoxLayout(panel1);
    panel1Layout->setContentsMargins(2, 0, 2, 0);
    panelIcon = new QLabel(panel1);
    panelIcon->setObjectName(QStringLiteral("sbPanel1Icon"));
    panelText = new QLabel(panel1);
    panelText->setObjectName(QStringLiteral("sbPanel1"));
    panel1Layout->addWidget(panelIcon);
    panel1Layout->addWidget(panelText);
    panel2 = new QLabel(bar);
    panel2->setObjectName(QStringLiteral("sbPanel2"));
    bar->addWidget(panel1);
    bar->addWidget(panel2, 1);
    setStatusBar(bar);

    // The link is a child of the window. Its lost-port signal and its sequences' running changes
    // feed back into the status bar and the entries.
    link = new cSerialLink(this);
    readerOptions = std::make_unique<cReaderOptions>();
    // The global points at the object this window owns, and closeEvent clears it before that
    // object is destroyed.
    gReaderOptions = readerOptions.get();
    connect(link, &cSerialLink::portLost, this, &frmMain::comPort_Lost);
    connect(&link->Sequences(), &cLinkSequences::RunningChanged, this, &frmMain::SequenceRunning);

    // The menus must exist before the block below, because TranslateWindow and Action use the menu
    // pointers.
    BuildMenus();
    // Set before Restore, which passes the window's minimum to Placed.
    setMinimumSize(cMainPlacement::MinimumSize());

    // Load of the window.
    try {
        TranslateWindow();
        InitToolbar();
        placement.Restore(*this);
        setWindowTitle(Translator::FormatStr(Translate(QStringLiteral("%0:s - Version %1:s")),
                                             {GetProductTitle(), GetVersionString()}));
        UpdateHelpFile();
    } catch (const AppError& e) {
        HandleError(QStringLiteral("MDIForm_Load of Form frmMain"), e, false);
    }
}

frmMain::~frmMain() = default;

// Entries start with no text. TranslateWindow fills it from MainEntryCaption by object name, so
// the name must match the entry table.
QAction* frmMain::addEntry(QMenu* menu, const QString& name) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    return action;
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    Bind(addEntry(mnuFile, QStringLiteral("mnuFileArchive")), [this] { GoArchive(); });
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuFileBar0"));
    Bind(addEntry(mnuFile, QStringLiteral("mnuFileBackup")), [this] { GoBackup(); });
    Bind(addEntry(mnuFile, QStringLiteral("mnuFileRestore")), [this] { GoRestore(); });
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuFileBar5"));
    Bind(addEntry(mnuFile, QStringLiteral("mnuFileExit")), [this] { close(); });

    mnuTools = bar->addMenu(QString());
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    Bind(addEntry(mnuTools, QStringLiteral("mnuToolsPipeOptions")),
         [this] { mnuToolsPipeOptions_Click(); });
    Bind(addEntry(mnuTools, QStringLiteral("mnuToolsClearPipe")),
         [this] { mnuToolsClearPipe_Click(); });
    Bind(addEntry(mnuTools, QStringLiteral("mnuToolsReaderFW")),
         [this] { ShowFirmwareVersion(*link, this); });
    Bind(addEntry(mnuTools, QStringLiteral("mnuViewOptions")), [this] { GoOptions(); });
    mnuUserMaintenance = mnuTools->addMenu(QString());
    mnuUserMaintenance->setObjectName(QStringLiteral("mnuUserMaintenance"));
    mnuUserMaintenance->menuAction()->setObjectName(QStringLiteral("mnuUserMaintenance"));
    Bind(addEntry(mnuUserMaintenance, QStringLiteral("mnuUMAdmin")), [this] {
        ShowUserMaintenance(Operator::Master, QStringLiteral("mnuUMAdmin_Click of Form frmMain"),
                            this);
    });
    Bind(addEntry(mnuUserMaintenance, QStringLiteral("mnuUMUser")), [this] {
        ShowUserMaintenance(Operator::User, QStringLiteral("mnuUMUser_Click of Form frmMain"),
                            this);
    });
    Bind(addEntry(mnuTools, QStringLiteral("mnuToolCompany")), [this] { ShowCompany(this); });
    Bind(addEntry(mnuTools, QStringLiteral("mnuToolsLanguage")),
         [this] { mnuToolsLanguage_Click(); });

    mnuHelp = bar->addMenu(QString());
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    Bind(addEntry(mnuHelp, QStringLiteral("mnuHelpContents")),
         [this] { ShowHelpContents(help, windowTitle()); });
    mnuHelp->addSeparator()->setObjectName(QStringLiteral("mnuHelpBar0"));
    Bind(addEntry(mnuHelp, QStringLiteral("mnuHelpAbout")), [this] { ShowAbout(this); });

    ApplyEntries(); // nobody is logged in yet
}

void frmMain::Bind(QAction* action, std::function<void()> handler) {
    // ApplyEntries sets only the table's entries: one without a row is shown to nobody.
    if (!MainEntryNames().contains(action->objectName())) {
        action->setVisible(false);
        action->setEnabled(false);
    }
    connect(action, &QAction::triggered, this,
            [this, name = action->objectName(), handler = std::move(handler)] {
                if (Allows(name))
                    handler();
            });
}

void frmMain::setUserType(int vNewValue) {
    // Kept in 16 bits, as the window has always stored it.
    userType = static_cast<Operator::Type>(static_cast<qint16>(vNewValue));
    // Reapplied at once, since the user type is one of ApplyEntries' inputs.
    ApplyEntries();
}

bool frmMain::Busy() const {
    // True while a modal dialog is open, such as the port dialog in GoOptions, so entries stay
    // refused until it closes.
    return link->Sequences().Running() || QApplication::activeModalWidget() != nullptr;
}

bool frmMain::Allows(const QString& entry) const {
    // Judges the state at this moment, not what the last ApplyEntries saw.
    return MainEntry(entry, {userType, gDocked, Busy(), mask}).enabled;
}

void frmMain::ApplyEntries() {
    // Busy is evaluated once, so every entry is judged against the same state.
    const MainEntryInputs now{userType, gDocked, Busy(), mask};
    for (const QString& name : MainEntryNames()) {
        QAction* action = Action(name);
        if (!action)
            continue; // the toolbar is not built yet
        const MainEntryState state = MainEntry(name, now);
        action->setVisible(state.visible);
        action->setEnabled(state.enabled);
    }
    // The page's buttons follow the same rule, whoever presses them.
    if (page)
        page->setHeld(now.busy);
}

void frmMain::SequenceRunning(bool running) {
    ApplyEntries();
    // A close that closeEvent refused while the sequence ran is retried here. The singleShot lets
    // this signal's emission finish before the window is torn down.
    if (!running && closeWhenIdle)
        QTimer::singleShot(0, this, &QWidget::close);
}

bool frmMain::event(QEvent* event) {
    // The base handler runs first. A modal dialog blocking or unblocking this window changes Busy,
    // so the entries are reapplied.
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        ApplyEntries();
    return result;
}

QAction* frmMain::Action(const QString& objectName) const {
    // Menu actions are resolved through their menus first. For mnuUserMaintenance, the menu and
    // its action share a name, and this returns the action.
    if (objectName == QLatin1String("mnuTools"))
        return mnuTools->menuAction();
    if (objectName == QLatin1String("mnuFile"))
        return mnuFile->menuAction();
    if (objectName == QLatin1String("mnuHelp"))
        return mnuHelp->menuAction();
    if (objectName == QLatin1String("mnuUserMaintenance"))
        return mnuUserMaintenance->menuAction();
    // Any other name is searched among the child actions and the first match wins. Nothing is
    // found for the buttons until InitToolbar has made them.
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

void frmMain::TranslateWindow() {
    for (const QString& name : MainEntryNames())
        if (QAction* action = Action(name))
            action->setText(Translate(MainEntryCaption(name)));
    mnuFile->setTitle(Translate(QStringLiteral("&File")));
    mnuTools->setTitle(Translate(QStringLiteral("&Tools")));
    mnuHelp->setTitle(Translate(QStringLiteral("&Help")));
    mnuUserMaintenance->setTitle(Translate(QStringLiteral("User &Maintenance")));
    // Docking text in panel 1 is rewritten in the current language. A value of -1 means the panel
    // holds online text, which is left as it is.
    if (dockingShown >= 0)
        ShowDockingDetect(dockingShown == 1);
    // Panel 2 is rebuilt as well, which clears any passing note.
    ShowStandingNote();
}

void frmMain::InitToolbar() {
    try {
        // The old buttons are taken before clear and deleted after it, since clear only removes
        // them. This lets ChangeLanguage rebuild the toolbar in a new language.
        const QList<QAction*> old = toolbar->actions();
        toolbar->clear();
        qDeleteAll(old);
        // One button per key, in key order. NavigateToolbarButtons rejects any mask whose length
        // differs from the number of buttons made here.
        for (const QString& key : MainToolbarKeys()) {
            QAction* a = toolbar->addAction(QIcon(QStringLiteral(":/pictures/%1.png").arg(key)),
                                            Translate(MainEntryCaption(key)));
            a->setObjectName(key);
            if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(a)))
                button->setMinimumWidth(TwipsToPixels(700) + 24);
            // Each button captures the page it opens, and ToolbarPage::None opens nothing.
            Bind(a, [this, opens = MainToolbarPage(key)] { OpenToolbarPage(opens); });
        }
        // New buttons start visible and enabled, so the current rules are applied to them at once.
        ApplyEntries();
    } catch (const AppError& e) {
        HandleError(QStringLiteral("InitToolbar of Form frmMain"), e, false);
    }
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    placement.Shown(*this);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // closing makes the teardown run once. When ExitApp calls close() itself, the call comes back
    // through here.
    if (!closing) {
        // Nothing is torn down under a running wait: the window closes once the sequence ends.
        if (link->Sequences().Running()) {
            closeWhenIdle = true;
            event->ignore();
            return;
        }
        // The page may veto the close, and then the window stays open.
        if (page && !page->QueryClose()) {
            event->ignore();
            return;
        }
        closing = true;
        // Saved while the window still has its geometry.
        cMainPlacement::Save(*this);
        // Cleared before the object it points at is destroyed.
        gReaderOptions = nullptr;
        readerOptions.reset(); // writes its settings back
        // ExitApp sees closing set and does not call close() again.
        ExitApp();
    }
    event->accept();
}

void frmMain::ExitApp() {
    // ExitApp can be reached both from closing and from GoRestore; exited makes any second call do
    // nothing.
    if (exited)
        return;
    exited = true;
    if (gConn && gConn->State() == DbConnection::StateOpen)
        gConn->Close();
    // The connection is released whether or not it was open.
    gConn.reset();
    if (help)
        help->close();
    // Every other visible top-level window is closed too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    // When ExitApp starts the exit, as after a restore, close() runs closeEvent, which can still
    // refuse while a sequence runs or the page refuses.
    if (!closing)
        close();
}

int frmMain::widthTwips() const {
    // Frame width including the decoration, in twips.
    return frameGeometry().width() * kTwipsPerPixel;
}

bool frmMain::ShowPage(std::unique_ptr<Page> next) {
    // If the current page refuses, next, a by-value parameter, is destroyed on return and nothing
    // changes.
    if (page) {
        if (!page->QueryClose())
            return false;
        // The old page is deleted before the next one joins the host, so the layout never holds
        // two pages.
        page.reset();
    }
    page = std::move(next);
    pageHost->addWidget(page.get());
    page->show();
    // A new page ends any passing note in panel 2.
    ShowStandingNote();
    return true;
}

void frmMain::OpenToolbarPage(ToolbarPage opens) {
    switch (opens) {
    case ToolbarPage::Home:
        GoHome();
        return;
    case ToolbarPage::Download:
        GoOnline();
        return;
    case ToolbarPage::Reports:
        GoReports();
        return;
    case ToolbarPage::Setup:
        GoSetup();
        return;
    case ToolbarPage::None:
        return; // never another page than the button says
    }
}

void frmMain::GoHome() {
    // Connects only when the home page was actually shown and the link is not online.
    if (ShowHome() && !bOnline)
        GoConnect();
}

bool frmMain::ShowHome() {
    // While busy, the current page stays and no port setting is touched.
    if (Busy())
        return false;
    // Each step runs even when an earlier one failed; a page that refuses to close stops it.
    try {
        auto menu = std::make_unique<frmMdiMenu>();
        menu->setMasterUser(IsMaster());
        if (!ShowPage(std::move(menu)))
            return false;
        page->Translate();
    } catch (const AppError& e) {
        HandleError(QStringLiteral("GoHome of Form frmMain"), e, false);
    }
    SetTitle(Translate(QStringLiteral("Home")));
    NavigateToolbarButtons(QStringLiteral("0111"));
    // Example: a stored port of 0 or 12 becomes 1, and the corrected value is written back. After
    // Home, the setting holds a value from 1 to 8.
    int port = Settings::GetInt(SettingKeys::ComPort);
    if (port < 1 || port > 8)
        port = 1;
    iComPort = static_cast<qint16>(port);
    Settings::SaveInt(SettingKeys::ComPort, iComPort);
    return true;
}

void frmMain::GoConnect() {
    try {
        // The callback runs for each connection round and copies the online and docked state into
        // this window and into the global that MainEntry reads. An opened port sets the Home mask,
        // which reapplies the entries itself; otherwise they are reapplied directly.
        ConnectLink(*link, iComPort, bOnline, this, [this](const ConnectRound& round) {
            bOnline = round.online;
            bDockingDetected = round.docked;
            gDocked = round.docked;
            if (round.opened)
                NavigateToolbarButtons(QStringLiteral("0111"));
            else
                ApplyEntries();
            ShowOnlineMode(bOnline);
            ShowDockingDetect(bDockingDetected);
        });
    } catch (const AppError& e) {
        HandleError(QStringLiteral("GoConnect of Form frmMain"), e, false);
    }
    // Runs even when connecting threw, so panel 2 asks to reconnect whenever the station is not
    // docked.
    ShowReconnectHint();
}

void frmMain::ClosePort() {
    // Every flag that follows the link is cleared and the entries are reapplied, since docking is
    // one of their inputs.
    link->ClosePort();
    bOnline = false;
    bDockingDetected = false;
    gDocked = false;
    ApplyEntries();
    ShowOnlineMode(false);
    ShowReconnectHint();
}

void frmMain::ShowReconnectHint() {
    reconnectHint = !gDocked;
    ShowStandingNote();
}

void frmMain::ShowStandingNote() {
    // A passing note ("Reader Erased") belongs to its moment: another page or language ends it.
    panel2->setText(reconnectHint
                        ? Translate(QStringLiteral("Not connected. Press Home to connect again."))
                        : QString());
}

void frmMain::comPort_Lost(int error, const QString& description) {
    // The port error is reported first, and then the link is treated as closed.
    HandleError(QStringLiteral("comPort_OnComm of Form frmMain"), AppError(error, description),
                false);
    ClosePort();
}

void frmMain::GoOnline() {
    if (Busy())
        return;
    try {
        // The page gets this window as its host. On success, page points at it, so the calls below
        // reach the new page.
        if (!ShowPage(std::make_unique<frmMdiDownload>(*this)))
            return;
        SetTitle(Translate(QStringLiteral("Download")));
        page->Translate();
        NavigateToolbarButtons(QStringLiteral("1011"));
    } catch (const AppError& e) {
        HandleError(QStringLiteral("GoOnline of Form frmMain"), e, false);
    }
}

void frmMain::GoReports() {
    if (Busy())
        return;
    try {
        if (!ShowPage(std::make_unique<frmMdiReports>(*this)))
            return;
        SetTitle(Translate(QStringLiteral("Reports")));
        NavigateToolbarButtons(QStringLiteral("1101"));
    } catch (const AppError& e) {
        HandleError(QStringLiteral("GoReports of Form frmMain"), e, false);
    }
}

void frmMain::GoSetup() {
    // Checked here as well as through Bind, since GoSetup is public and can be called without
    // going through an entry.
    if (!IsMaster() || Busy())
        return;
    try {
        if (!ShowPage(std::make_unique<frmMDISetup>(*this)))
            return;
        SetTitle(Translate(QStringLiteral("Setup")));
        page->Translate();
        NavigateToolbarButtons(QStringLiteral("1110"));
    } catch (const AppError& e) {
        HandleError(QStringLiteral("GoSetup of Form frmMain"), e, false);
    }
}

void frmMain::GoOptions() {
    if (!IsMaster() || Busy())
        return;
    try {
        // The link is closed before the dialog and reopened only when the dialog ends with OK. A
        // cancelled dialog leaves the program offline with the reconnect hint.
        ClosePort();
        LinkYield();
        ShowOnlineMode(bOnline);
        frmPrpComms dialog(this);
        dialog.setKnownDevices(comDevices);
        dialog.comPort = iComPort;
        dialog.Populate();
        dialog.exec();
        // Kept whether or not OK was pressed.
        comDevices = dialog.KnownDevices();
        if (dialog.OK) {
            iComPort = dialog.comPort;
            Settings::SaveInt(SettingKeys::ComPort, iComPort);
            GoConnect();
        }
    } catch (const AppError& e) {
        HandleError(QStringLiteral("GoOptions of Form frmMain"), e, false);
    }
}

void frmMain::SetTitle(const QString& TitleText) {
    lblTitle->setText(QStringLiteral("  ") + TitleText);
}

bool frmMain::Docked() const {
    return gDocked;
}

void frmMain::NavigateToolbarButtons(const QString& tMask) {
    QString copy = tMask;
    // Trims a copy, so the caller's string stays as it was.
    NavigateToolbarButtons(copy);
}

void frmMain::NavigateToolbarButtons(QString& tMask) {
    try {
        // Example: " 0111 " becomes "0111", which is written back to the caller's string and, with
        // four buttons, becomes the mask.
        tMask = tMask.trimmed();
        const QList<QAction*> buttons = toolbar->actions();
        if (tMask.size() != buttons.size())
            throw AppError(AppError::WrongMaskLength,
                           QStringLiteral("The mask \"%1\" does not fit %2 buttons")
                               .arg(tMask)
                               .arg(buttons.size()));
        // Stored only after the length check passes; ApplyEntries then shows the buttons as the
        // mask says.
        mask = tMask;
        ApplyEntries();
    } catch (const AppError& e) {
        HandleError(QStringLiteral("NavigateToolbarButtons of Form frmMain"), e, false);
    }
}

void frmMain::ShowDockingDetect(bool IsDetected) {
    // Recorded so TranslateWindow can rewrite the same docking text in a new language.
    dockingShown = IsDetected ? 1 : 0;
    panelText->setText(IsDetected ? Translate(QStringLiteral("Docking Station : OK"))
                                  : Translate(QStringLiteral("Docking Station : Not Detected")));
    panelIcon->setPixmap(QPixmap(IsDetected ? QStringLiteral(":/pictures/online.png")
                                            : QStringLiteral(":/pictures/offline.png")));
}

void frmMain::ShowOnlineMode(bool IsOnline) {
    // Panel 1 now holds online text, which TranslateWindow leaves as it is.
    dockingShown = -1;
    panelText->setText(IsOnline ? QStringLiteral("Status: ONLINE, COM ") + QString::number(iComPort)
                                : QStringLiteral("Status: Offline"));
    panelIcon->setPixmap(QPixmap(IsOnline ? QStringLiteral(":/pictures/online.png")
                                          : QStringLiteral(":/pictures/offline.png")));
}

void frmMain::SetStatusText(int panel, const QString& text) {
    // Any panel number other than 1 writes panel 2.
    if (panel == 1)
        panelText->setText(text);
    else
        panel2->setText(text);
}

QString frmMain::StatusText(int panel) const {
    return panel == 1 ? panelText->text() : panel2->text();
}

void frmMain::ChangeLanguage() {
    try {
        // chosen starts as the current language, and nothing is saved unless the selection returns
        // true.
        int chosen = gLanguage;
        if (gTranslator->SelectLanguage(QString(), 0, 0, chosen, this)) {
            gLanguage = static_cast<qint16>(chosen);
            gTranslator->language = gLanguage;
            Settings::SaveInt(SettingKeys::Language, gLanguage);
            gTranslator->Open();
            UpdateHelpFile();
        }
    } catch (const AppError& e) {
        HandleError(QStringLiteral("ChangeLanguage of Form frmMain"), e, false);
        // After a failure the language is reset; the window is retranslated below in both cases.
        ResetLanguage();
    }
    TranslateWindow();
    InitToolbar();
    setWindowTitle(Translator::FormatStr(Translate(QStringLiteral("%0:s - Version %1:s")),
                                         {GetProductTitle(), GetVersionString()}));
    // Only the home page is retranslated here.
    if (qobject_cast<frmMdiMenu*>(page.get()))
        page->Translate();
}

void frmMain::mnuToolsLanguage_Click() {
    ChangeLanguage();
    // Home, but no attempt to connect: a station that did not answer is tried with Home.
    ShowHome();
}

void frmMain::GoArchive() {
    try {
        // The archive dialog runs modally, so Busy holds until it closes.
        frmArchive dialog(this);
        dialog.exec();
    } catch (const AppError& e) {
        HandleError(QStringLiteral("frmMain::GoArchive"), e, true);
    }
}

void frmMain::GoBackup() {
    RunBackup(this);
}

void frmMain::GoRestore() {
    // A replaced database is opened by the next start only; a lost one never runs on.
    if (RunRestore(this) != RestoreOutcome::NotRestored)
        ExitApp();
}

void frmMain::SetToolbarEnabled(bool enabled) {
    // Enables or disables the whole toolbar, separately from the per-entry states that
    // ApplyEntries sets.
    toolbar->setEnabled(enabled);
}

void frmMain::mnuToolsPipeOptions_Click() {
    ShowReaderOptions(*link, this);
    // After the reader options close, Home is shown and, while offline, the link connects again.
    GoHome();
}

void frmMain::mnuToolsClearPipe_Click() {
    GoOnline();
    // GoOnline may be refused, so the erase is requested only when the current page really is the
    // download page.
    if (auto* download = qobject_cast<frmMdiDownload*>(page.get()))
        download->EraseRequest(false);
}
