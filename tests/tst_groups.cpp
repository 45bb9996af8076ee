// Groups and their buttons: button-ID packets through the real receive buffer, the typed
// button ID, the name rules of every dialog, the add-button dialog listening to the simulated
// docking station, and the group editor opened from the setup page, which writes its buttons
// at once, reports a write the database refuses and writes none under a group deleted meanwhile.
#include "ListChecks.h"
#include "ModalScript.h"
#include "ShownWhole.h"
#include "SimulatedDock.h"
#include "TestHome.h"
#include "TestMain.h"
#include "Translator.h"
#include "cSerialLink.h"
#include "frmAddButton.h"
#include "frmAddReader.h"
#include "frmEditButton.h"
#include "frmEditReader.h"
#include "frmEditTour.h"
#include "frmListEdit.h"
#include "frmMDISetup.h"
#include "frmMain.h"
#include "frmManualID.h"
#include "mButtons.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"
#include "mSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Gives the bytes of a button-ID packet for a six-digit code, built by DockStation::ButtonPacket.
// The tests both append them straight to a receive buffer and have the simulated dock send them.
QByteArray key(const QString& code) {
    return DockStation::ButtonPacket(code);
}

// Writes a group row directly and returns its new ID. The type is the group's kind: 1 for a site,
// 2 for an event book, 0 for a user group, as the editor titles below show.
qint64 addGroup(const QString& name, const QString& desc, int type) {
    return gConn->Insert("INSERT INTO tblListItems (tName, tDesc, wType) VALUES (?, ?, ?)",
                         {name, desc, type});
}

// Writes a button straight into the database, bypassing every dialog, so a test starts with known
// buttons. A missing description is stored empty and shows as a trailing "|" in buttonsOf.
void addButton(qint64 group, const QString& code, const QString& name, const QString& desc = {}) {
    gConn->Insert("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName, tButtonDesc) "
                  "VALUES (?, ?, ?, ?)",
                  {group, code, name, desc});
}

// The buttons of a group as "code|name|description", in the order written.
QStringList buttonsOf(qint64 group) {
    // ORDER BY ID gives the order the rows were inserted in. The editor's own list shows a new
    // button first, so the two orders differ after an add.
    QStringList out;
    for (const DbRow& r : gConn->Query(
             "SELECT tButtonCode, tButtonName, tButtonDesc FROM tblButtons WHERE lParentID = ? "
             "ORDER BY ID",
             {group}))
        out << r.text("tButtonCode") + "|" + r.text("tButtonName") + "|" + r.text("tButtonDesc");
    return out;
}

// first() takes the single row with that ID, so the group must still exist. Tests compare this row
// after the editor closes, to see whether a typed name was written.
QString groupRow(qint64 group) {
    const DbRow r =
        gConn->Query("SELECT tName, tDesc FROM tblListItems WHERE ID = ?", {group}).first();
    return r.text("tName") + "|" + r.text("tDesc");
}

// Each top-level row becomes its cells joined column by column with '|'. For the group editor that
// is "code|name|description", and an empty last cell leaves a trailing '|'.
QStringList listRows(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join('|');
    }
    return out;
}

// Compares pixels, not pixmap objects, against the named big picture. A label that is blinking has
// a null pixmap, which never matches.
bool shows(QLabel* label, const QString& pictureKey) {
    return !label->pixmap().isNull() &&
           label->pixmap().toImage() == QPixmap(BigPicture(pictureKey)).toImage();
}

// Select-all followed by Backspace empties the box, even if it was already empty. The text then
// goes in key by key, so the dialog sees a user's edits rather than a setText.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Adds a button to the open group editor by its typed ID and a name; `meanwhile` runs in the
// add dialog once the ID is in, before the name and OK.
void addTyped(frmListEdit& editor, const QString& code, const QString& name,
              const std::function<void(frmAddButton*)>& meanwhile) {
    // OnModal must be armed before the click that opens the modal dialog, because that dialog's
    // event loop blocks the click until it closes. The same holds for the nested manual-ID dialog:
    // its handler is set before cmdManual is clicked.
    OnModal<frmAddButton>([&](frmAddButton* add) {
        OnModal<frmManualID>([&](frmManualID* manual) {
            QTest::keyClicks(Child<QLineEdit>(manual, "txtID"), code);
            Child<QPushButton>(manual, "cmdOK")->click();
        });
        Child<QPushButton>(add, "cmdManual")->click();
        meanwhile(add);
        typeInto(Child<QLineEdit>(add, "txtName"), name);
        Child<QPushButton>(add, "cmdOK")->click();
    });
    Child<QPushButton>(&editor, "cmdSetup_1")->click();
}

} // namespace

// Each test gets a fresh home with its globals, and a recorder of message boxes whose answers a
// test can script. The main window is built only by the tests that go through the setup page.
class tst_groups : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buttonPackets_data();
    void buttonPackets();
    void manualId_data();
    void manualId();
    void nameRules_data();
    void nameRules();
    void editorsShowTextsAtTheLimitWhole_data();
    void editorsShowTextsAtTheLimitWhole();
    void addButtonListens();
    void addDialogsEndWhenTheLineGoes_data();
    void addDialogsEndWhenTheLineGoes();
    void groupEditor_data();
    void groupEditor();
    void editorTitleOfEachKind_data();
    void editorTitleOfEachKind();
    void addNeedsTheDock();
    void refusedCodeIsReported();
    void goneGroupGetsNoButton_data();
    void goneGroupGetsNoButton();
    void buttonsAtTheLimitsShowWhole_data();
    void buttonsAtTheLimitsShowWhole();

private:
    void openSetup();
    frmMDISetup* page() const { return qobject_cast<frmMDISetup*>(main->CurrentPage()); }
    void selectRow(const QString& text);

    // cleanup destroys these in the order main window, box recorder, home, so the window is gone
    // before the globals it was opened on.
    std::unique_ptr<TestHome> home;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<frmMain> main;
};

// The docking and receive flags are globals that outlive a test, so both are cleared before each
// test as well as after it.
void tst_groups::init() {
    home = std::make_unique<TestHome>();
    home->openGlobals();
    boxes = std::make_unique<BoxRecorder>();
    gDocked = false;
    gReceiveEnabled = false;
}

void tst_groups::cleanup() {
    main.reset();
    boxes.reset();
    home.reset();
    gDocked = false;
    gReceiveEnabled = false;
}

// The user type is set before showing the window. Home is visited first so that a SimulatedDock
// created earlier in the test is found before the setup page opens.
void tst_groups::openSetup() {
    main = std::make_unique<frmMain>();
    main->setUserType(1);
    main->show();
    main->GoHome(); // connects to the docking station, where there is one
    main->GoSetup();
    QVERIFY(page());
}

// Matches the whole text in the first column of the setup page's list. A missing row fails with
// that text as the message.
void tst_groups::selectRow(const QString& text) {
    auto* list = Child<QTreeWidget>(page(), "lvwProgram");
    const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

// Each entry in "ticks" is appended to the buffer, then one Poll runs on it. The reading is ""
// when that poll took nothing, and gets " again" appended when the listener flags the ID as the
// one it read before.
void tst_groups::buttonPackets_data() {
    QTest::addColumn<QList<QByteArray>>("ticks"); // what the line brought before each tick
    QTest::addColumn<QStringList>("readings");    // what each tick took ("" nothing)
    QTest::newRow("a key") << QList<QByteArray>{key("ABCDEF")} << QStringList{"ABCDEF"};
    QTest::newRow("the reader's own bytes")
        << QList<QByteArray>{QByteArray::fromHex("FFFFFF55030103510005240 0EFCDABE8")}
        << QStringList{"ABCDEF"};
    // Only the key read just before counts as "again". After 00A1B2 comes in between, a third
    // 12AB3F reads as new: "12AB3F", "12AB3F again", "00A1B2", "12AB3F".
    QTest::newRow("the same key again, then others")
        << QList<QByteArray>{key("12AB3F"), key("12AB3F"), key("00A1B2"), key("12AB3F")}
        << QStringList{"12AB3F", "12AB3F again", "00A1B2", "12AB3F"};
    QTest::newRow("noise before the packet")
        << QList<QByteArray>{QByteArray::fromHex("0D0AFF13") + key("00A1B2")}
        << QStringList{"00A1B2"};
    // The first nine bytes and the rest arrive at separate polls. Neither poll, nor the empty one
    // after, yields an ID, so a split packet is lost rather than pieced together.
    QTest::newRow("half received: both halves dropped")
        << QList<QByteArray>{key("ABCDEF").left(9), key("ABCDEF").mid(9), {}}
        << QStringList{"", "", ""};
    // Two packets in one tick give only the first ID. The buffer is still empty after that poll,
    // so the second packet is gone by the next, empty tick.
    QTest::newRow("two keys in one tick: the second dropped")
        << QList<QByteArray>{key("000001") + key("000002"), {}} << QStringList{"000001", ""};
    QTest::newRow("a reply of another code")
        << QList<QByteArray>{DockStation::MakeFrame(QByteArray::fromHex("8000"))}
        << QStringList{""};
    QTest::newRow("fewer than five data bytes")
        << QList<QByteArray>{DockStation::MakeFrame(QByteArray::fromHex("2400EFCD"))}
        << QStringList{""};
    QTest::newRow("wrong checksum")
        << QList<QByteArray>{DockStation::MakeFrame(QByteArray::fromHex("2400EFCDAB"), true)}
        << QStringList{""};
}

// The buffer is checked after every tick, not only at the end. Whatever a poll sees is either read
// or dropped.
void tst_groups::buttonPackets() {
    QFETCH(QList<QByteArray>, ticks);
    QFETCH(QStringList, readings);
    cInBuffer buffer;
    cButtonIdListener listener;
    QStringList taken;
    for (const QByteArray& bytes : ticks) {
        buffer.Append(bytes);
        const cButtonIdListener::Reading r = listener.Poll(buffer);
        taken << (r.read ? r.id + (r.again ? " again" : "") : QString());
        QCOMPARE(buffer.size(), 0); // nothing is ever taken twice
    }
    QCOMPARE(taken, readings);
}

// An empty expected ID means the dialog refuses the typed text. Only six characters are ever kept,
// so "12AB3F9" is taken as 12AB3F. " ABCDEF" keeps " ABCDE", which has a blank and is refused.
void tst_groups::manualId_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("id"); // empty: refused
    QTest::newRow("lower case") << "abcdef"
                                << "ABCDEF";
    QTest::newRow("digits and letters") << "00a1B2"
                                        << "00A1B2";
    QTest::newRow("seventh character not taken") << "12AB3F9"
                                                 << "12AB3F";
    QTest::newRow("five digits") << "ABCDE" << QString();
    QTest::newRow("letter beyond F") << "ABCDEG" << QString();
    QTest::newRow("blank inside") << "AB CDE" << QString();
    QTest::newRow("leading blank leaves five") << " ABCDEF" << QString();
    QTest::newRow("empty") << "" << QString();
}

// On a refusal the dialog stays open with "Illegal Value" shown. The box keeps its first six typed
// characters, for the user to correct.
void tst_groups::manualId() {
    QFETCH(QString, typed);
    QFETCH(QString, id);
    frmManualID dialog;
    dialog.show();
    auto* box = Child<QLineEdit>(&dialog, "txtID");
    QVERIFY(box->text().isEmpty());
    QVERIFY(Child<QLabel>(&dialog, "lblStatic")->text().contains("0~9 and A~F"));
    QTest::keyClicks(box, typed);
    Child<QPushButton>(&dialog, "cmdOK")->click();
    QCOMPARE(dialog.OK(), !id.isEmpty());
    QCOMPARE(dialog.isVisible(), id.isEmpty());
    if (id.isEmpty()) {
        QCOMPARE(boxes->texts(), QStringList{"Illegal Value"});
        QCOMPARE(box->text(), typed.left(6)); // left as typed, to be put right
    } else {
        QVERIFY(boxes->boxes.isEmpty());
        QCOMPARE(dialog.ID(), id);
    }
}

// Each row gives the dialog, the names already in use, the name the dialog starts with, the typed
// text, the expected message ("" when accepted), and the name handed back. Button and reader rows
// share one set of rules.
void tst_groups::nameRules_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("starting");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("returned");
    const QString used = "That name is already used.  Please enter another name";
    const QString emptyItem = "You must enter a name for this item";
    const QStringList names{"Gate", "Door"};
    for (const char* d : {"button", "reader"}) {
        const QString dialog = d;
        QTest::addRow("%s: unchanged, though listed", d) << dialog << names << "Gate"
                                                         << "Gate" << QString() << "Gate";
        QTest::addRow("%s: another one's name", d) << dialog << names << "Gate"
                                                   << "Door" << used << QString();
        QTest::addRow("%s: differs in letter case", d) << dialog << names << "Gate"
                                                       << "door" << QString() << "door";
        QTest::addRow("%s: blanks around are kept", d) << dialog << names << "Gate"
                                                       << "  Hall " << QString() << "  Hall ";
        QTest::addRow("%s: blanks only", d) << dialog << names << "Gate"
                                            << "   " << emptyItem << QString();
        // Here the typed "  " is refused as already used, not as empty, because the list holds an
        // empty name. The duplicate check therefore runs before the empty check. The " Gate " row
        // below shows that it compares the text without its blanks, while an accepted name keeps
        // them.
        QTest::addRow("%s: used before empty", d) << dialog << QStringList{"", "Door"} << "Gate"
                                                  << "  " << used << QString();
    }
    QTest::newRow("add button: first of an empty group")
        << "add button" << QStringList() << QString() << "Post" << QString() << "Post";
    QTest::newRow("add button: no starting name, a listed name is refused")
        << "add button" << names << QString() << " Gate " << used << QString();
    QTest::newRow("add button: blanks kept")
        << "add button" << names << QString() << " Hall " << QString() << " Hall ";
    QTest::newRow("add button: blanks only")
        << "add button" << names << QString() << "  " << emptyItem << QString();
    // Groups differ from buttons and readers in two ways: their used-name message ends with a full
    // stop, and their name comes back without surrounding blanks (" Yard  " gives "Yard").
    QTest::newRow("group: unchanged, though listed") << "group" << names << "Gate"
                                                     << "Gate" << QString() << "Gate";
    QTest::newRow("group: another group's name")
        << "group" << names << "Gate"
        << "Door"
        << "That name is already used.  Please enter another name." << QString();
    QTest::newRow("group: differs in letter case") << "group" << names << "Gate"
                                                   << "DOOR" << QString() << "DOOR";
    QTest::newRow("group: stored without blanks around") << "group" << names << "Gate"
                                                         << " Yard  " << QString() << "Yard";
    QTest::newRow("group: blanks only") << "group" << names << "Gate"
                                        << "  "
                                        << "You must enter a name for this group" << QString();
}

// Each branch builds its dialog and sets result and ok to read its outcome. window owns the
// dialog, so the raw pointers in those lambdas stay valid until the test ends.
void tst_groups::nameRules() {
    QFETCH(QString, dialog);
    QFETCH(QStringList, existing);
    QFETCH(QString, starting);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, returned);
    gDocked = true;
    cSerialLink link;
    std::unique_ptr<QDialog> window;
    QString nameBox = "txtName";
    std::function<QString()> result;
    std::function<bool()> ok;
    if (dialog == "button") {
        auto* d = new frmEditButton;
        d->setExistingNames(existing);
        d->setEditName(starting);
        d->setDesc(" desc ");
        result = [d] { return d->EditName() + "/" + d->Desc(); };
        ok = [d] { return d->OK(); };
        window.reset(d);
    } else if (dialog == "reader") {
        // The reader dialog has no separate name field: its description box holds the name that is
        // checked against the list. That is why nameBox switches to txtDesc.
        auto* d = new frmEditReader;
        d->setReaderId("0A0B0C0D");
        d->setDesc(starting);
        d->setExistingNames(existing);
        nameBox = "txtDesc";
        result = [d] { return d->Desc(); };
        ok = [d] { return d->OK(); };
        window.reset(d);
    } else if (dialog == "add button") {
        auto* d = new frmAddButton(link);
        d->setExistingNames(existing);
        d->setDesc(" desc ");
        // Appending a packet and calling the timer slot directly fills in the ID without waiting
        // for a timer tick, so OK can be accepted. DallasID confirms it took.
        link.InBuffer().Append(key("0000F1"));
        d->tmrGetID_Timer();
        QCOMPARE(d->DallasID(), QString("0000F1"));
        result = [d] { return d->ButtonName() + "/" + d->Desc(); };
        ok = [d] { return d->OK(); };
        window.reset(d);
    } else {
        // A real group row is written first, so the editor has a stored ID to refer to.
        const qint64 group = addGroup(starting, " desc ", 1);
        auto* d = new frmListEdit(link);
        d->setID(group);
        d->setItemType(1);
        d->setListName(starting);
        d->setListDesc(" desc ");
        d->setExistingNames(existing);
        d->Update();
        result = [d] { return d->ListName() + "/" + d->ListDesc(); };
        ok = [d] { return d->OK(); };
        window.reset(d);
    }
    window->show();
    typeInto(Child<QLineEdit>(window.get(), qPrintable(nameBox)), typed);
    Child<QPushButton>(window.get(), "cmdOK")->click();
    if (message.isEmpty()) {
        QVERIFY2(boxes->boxes.isEmpty(), qPrintable(boxes->texts().join('/')));
        QVERIFY(ok());
        QVERIFY(!window->isVisible());
        // Descriptions come back as typed in every dialog that has one.
        QCOMPARE(result(), dialog == "reader" ? returned : returned + "/ desc ");
    } else {
        QCOMPARE(boxes->texts(), QStringList{message});
        QVERIFY(!ok());
        QVERIFY(window->isVisible());
        auto* box = Child<QLineEdit>(window.get(), qPrintable(nameBox));
        // A refused name leaves focus in the name box with its whole text selected, so the next
        // keys replace it.
        QCOMPARE(window->focusWidget(), box);
        QCOMPARE(box->selectedText(), typed); // all of it, to be typed over
    }
}

// Language 0 and 2 select English and German through gTranslator, as in the title test below.
void tst_groups::editorsShowTextsAtTheLimitWhole_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("language");
    for (const char* dialog : {"button", "add button", "reader", "add reader", "group", "tour"}) {
        QTest::addRow("%s, English", dialog) << QString(dialog) << 0;
        QTest::addRow("%s, German", dialog) << QString(dialog) << 2;
    }
}

// A name at its length limit (25) and a description at its (50) show whole at the editor's
// first size, and the editor still fits the smallest screen.
void tst_groups::editorsShowTextsAtTheLimitWhole() {
    // Every kind of editor is built on one unconnected link. findChild skips a box that a dialog
    // lacks, and checked > 0 makes sure at least one box was measured.
    QFETCH(QString, dialog);
    QFETCH(int, language);
    gTranslator->language = language;
    gTranslator->Open();
    cSerialLink link;
    std::unique_ptr<QDialog> window;
    if (dialog == "button")
        window = std::make_unique<frmEditButton>();
    else if (dialog == "add button")
        window = std::make_unique<frmAddButton>(link);
    else if (dialog == "reader")
        window = std::make_unique<frmEditReader>();
    else if (dialog == "add reader")
        window = std::make_unique<frmAddReader>(link);
    else if (dialog == "group")
        window = std::make_unique<frmListEdit>(link);
    else
        window = std::make_unique<frmEditTour>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString name = QString::fromUtf8("Wachschutz Müller, Tor 12");
    const QString desc = QString::fromUtf8("Sicherheitsdienst Müller & Söhne GmbH, Hauptstr. 1");
    // These pin the test texts to the limits named above. fromUtf8 makes each ü and ö one
    // character, giving exactly 25 and 50.
    QCOMPARE(name.size(), 25);
    QCOMPARE(desc.size(), 50);
    int checked = 0;
    for (const auto& [box, text] : {std::pair{"txtName", name}, std::pair{"txtDesc", desc}})
        if (auto* edit = window->findChild<QLineEdit*>(box)) {
            ++checked;
            QVERIFY2(ShowsWhole(edit, text),
                     qPrintable(QString("%1 %2 wide").arg(box).arg(edit->width())));
        }
    QVERIFY(checked > 0);
    // The frame, not only the client area, must fit a 1024 by 768 screen.
    QVERIFY(window->frameGeometry().width() <= 1024 && window->frameGeometry().height() <= 768);
}

void tst_groups::addDialogsEndWhenTheLineGoes_data() {
    QTest::addColumn<bool>("reader");
    QTest::addColumn<bool>("reopened"); // another port chosen meanwhile
    QTest::newRow("add button, line closed") << false << false;
    QTest::newRow("add button, port opened again") << false << true;
    QTest::newRow("add reader, line closed") << true << false;
    QTest::newRow("add reader, port opened again") << true << true;
}

// The dialog is opened on the main window's live link, and the port is then closed under it.
// Reopening the same port number still ends the dialog: a port opened again is not the one the
// dialog began on.
void tst_groups::addDialogsEndWhenTheLineGoes() {
    QFETCH(bool, reader);
    QFETCH(bool, reopened);
    SimulatedDock dock;
    openSetup();
    QVERIFY(gDocked);
    cSerialLink& link = main->Link();
    std::unique_ptr<QDialog> dialog;
    if (reader)
        dialog = std::make_unique<frmAddReader>(link, main.get());
    else
        dialog = std::make_unique<frmAddButton>(link, main.get());
    dialog->show();
    // The port number is read before closing, since the reopen needs it.
    const int port = link.PortNumber();
    link.ClosePort();
    if (reopened)
        QVERIFY(link.OpenPort(port, "9600,n,8,1"));
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(boxes->texts(),
             QStringList{"The connection to the docking station was lost. Check the docking "
                         "station and its cable, then go to the Home page to connect again."});
    // Once the dialog has ended, receiving stays off.
    QVERIFY(!gReceiveEnabled);
}

void tst_groups::addButtonListens() {
    // The site gets no buttons. 00A1B2 belongs to another group, so that key must be refused as
    // already used.
    const qint64 site = addGroup("North Gate", "", 1);
    addButton(addGroup("Incidents", "", 2), "00A1B2", "Fire"); // known, in another group
    SimulatedDock dock;
    openSetup();
    QVERIFY(gDocked);

    auto dialog = std::make_unique<frmAddButton>(main->Link(), main.get());
    dialog->setExistingNames({});
    dialog->SetIcon("locations");
    dialog->show();
    // Showing the add dialog turns receiving on, so the dock's packets reach it.
    QVERIFY(gReceiveEnabled);
    auto* id = Child<QLabel>(dialog.get(), "lblID");
    auto* picture = Child<QLabel>(dialog.get(), "img1");
    auto* message = Child<QLabel>(dialog.get(), "lblMsg");
    auto* ok = Child<QPushButton>(dialog.get(), "cmdOK");
    QVERIFY(shows(picture, "locations"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(message->isHidden());

    // A new key, then a known one: OK follows the last key read.
    dock.sendButton("12AB3F");
    // QTRY waits here because the dock's bytes arrive through the event loop, not within the send
    // call.
    QTRY_COMPARE(id->text(), QString("12AB3F"));
    QVERIFY(ok->isEnabled());
    QVERIFY(shows(picture, "good"));
    QVERIFY(message->isHidden());
    QCOMPARE(dialog->DallasID(), QString("12AB3F"));
    dock.sendButton("00A1B2");
    QTRY_COMPARE(id->text(), QString("00A1B2"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(shows(picture, "bad"));
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QString("That key is already used!"));
    // After a refused key the ID reads empty. Only an accepted key is kept, even though an
    // accepted key came before it.
    QCOMPARE(dialog->DallasID(), QString());

    // The same key again blinks the verdict without holding up the window.
    main->Link().InBuffer().Append(key("00A1B2"));
    dialog->tmrGetID_Timer();
    QVERIFY(picture->pixmap().isNull());
    QTRY_VERIFY(shows(picture, "bad"));

    // A packet split across a tick is dropped: the user touches the key again. Its last
    // bytes come in the last read, and only a tick empties the buffer: once it is empty after
    // them, every tick that could have taken the packet has run. The halves come five ticks
    // apart, so that a busy machine still ticks between them.
    const QByteArray split = key("ABCDEF");
    // The first eight bytes must not already end with the packet's last two bytes. Otherwise
    // tailArrived could trip on the first half alone.
    QVERIFY(!split.left(8).endsWith(split.right(2)));
    bool tailArrived = false;
    // Each readyRead checks whether the buffer now ends with the packet's tail. The flag latches,
    // so a tick that empties the buffer afterwards does not reset it.
    const QMetaObject::Connection arrivals =
        connect(&main->Link().comPort(), &QSerialPort::readyRead, this, [&] {
            tailArrived = tailArrived || main->Link().InBuffer().Buffer().endsWith(split.right(2));
        });
    // The dock sends the first eight bytes, then the rest after a delay, so a tick falls between
    // the halves.
    dock.setSplit(8, 1500);
    dock.sendButton("ABCDEF");
    // Both conditions are needed: the tail has arrived, and a tick has since emptied the buffer.
    // The ID must then still show the previous key, because the split packet was dropped.
    QTRY_VERIFY_WITH_TIMEOUT(tailArrived && main->Link().InBuffer().size() == 0, 20000);
    disconnect(arrivals);
    QCOMPARE(id->text(), QString("00A1B2"));
    dock.setSplit(0, 0);

    // A typed ID gets the same verdicts.
    for (const QString& typed : {QString("00a1b2"), QString("0000f1")}) {
        OnModal<frmManualID>([typed](frmManualID* manual) {
            QTest::keyClicks(Child<QLineEdit>(manual, "txtID"), typed);
            Child<QPushButton>(manual, "cmdOK")->click();
        });
        Child<QPushButton>(dialog.get(), "cmdManual")->click();
        QCOMPARE(id->text(), typed.toUpper());
        QCOMPARE(ok->isEnabled(), typed == "0000f1");
        QCOMPARE(message->isVisible(), typed == "00a1b2");
    }
    QCOMPARE(dialog->DallasID(), QString("0000F1"));

    // The name keeps its blanks on the way out of the add dialog.
    typeInto(Child<QLineEdit>(dialog.get(), "txtName"), " Post 3 ");
    typeInto(Child<QLineEdit>(dialog.get(), "txtDesc"), "Back door");
    ok->click();
    QVERIFY(boxes->boxes.isEmpty());
    QVERIFY(dialog->OK());
    QCOMPARE(dialog->ButtonName(), QString(" Post 3 "));
    QCOMPARE(dialog->Desc(), QString("Back door"));
    QCOMPARE(dialog->DallasID(), QString("0000F1"));
    // OK only hands back the name, description and ID. The site's table stays empty until a caller
    // such as the group editor writes the button.
    QVERIFY(buttonsOf(site).isEmpty()); // the caller writes the button

    // Closed, the dialog keeps nothing more from the line: the key's bytes are read off the
    // port and dropped.
    QVERIFY(!gReceiveEnabled);
    QSignalSpy read(&main->Link().comPort(), &QSerialPort::readyRead);
    dock.sendButton("0000F2");
    QTRY_VERIFY(!dock.outputPending() && read.count() > 0 &&
                main->Link().comPort().bytesAvailable() == 0);
    QCOMPARE(main->Link().InBuffer().size(), 0);
}

void tst_groups::groupEditor_data() {
    QTest::addColumn<bool>("closeButton"); // else the window frame
    QTest::newRow("closed with Close") << true;
    QTest::newRow("closed by its frame") << false;
}

// The site starts with two buttons, a second site exists for the name list, and another kind of
// group holds 00A1B2. Everything inside the handler runs while the editor's modal loop is open.
void tst_groups::groupEditor() {
    QFETCH(bool, closeButton);
    const qint64 site = addGroup("North Gate", "Gate house", 1);
    addGroup("South Gate", "", 1);
    addButton(site, "12AB3F", "Gate 1", "Left post");
    addButton(site, "00C0DE", "yard");
    addButton(addGroup("Incidents", "", 2), "00A1B2", "Fire");
    SimulatedDock dock;
    openSetup();
    selectRow("North Gate");

    bool ran = false;
    OnModal<frmListEdit>([&](frmListEdit* editor) {
        auto* list = Child<QTreeWidget>(editor, "lvwItems");
        auto* name = Child<QLineEdit>(editor, "txtName");
        QCOMPARE(editor->windowTitle(), QString("Edit Site"));
        QCOMPARE(name->text(), QString("North Gate"));
        QCOMPARE(Child<QLineEdit>(editor, "txtDesc")->text(), QString("Gate house"));
        QCOMPARE(listRows(list), (QStringList{"12AB3F|Gate 1|Left post", "00C0DE|yard|"}));
        // The first row is current when the editor opens.
        QCOMPARE(list->currentItem()->text(1), QString("Gate 1"));
        QVERIFY(Child<QPushButton>(editor, "cmdSetup_1")->isEnabled());

        // A name typed before a button is added stays typed.
        typeInto(name, "North Gate East");
        OnModal<frmAddButton>([&](frmAddButton* add) {
            QCOMPARE(add->windowTitle(), QString("Add New Location"));
            // Another group's key shows the message first. The free key 0000F1 then enables OK.
            // "Gate 1" is already used in this group, so the first OK adds the only used-name box.
            // The second OK, with " Post 3 ", adds the button.
            dock.sendButton("00A1B2"); // another group's key
            QTRY_VERIFY(Child<QLabel>(add, "lblMsg")->isVisible());
            dock.sendButton("0000F1");
            QTRY_VERIFY(Child<QPushButton>(add, "cmdOK")->isEnabled());
            typeInto(Child<QLineEdit>(add, "txtName"), "Gate 1"); // used in this group
            Child<QPushButton>(add, "cmdOK")->click();
            typeInto(Child<QLineEdit>(add, "txtName"), " Post 3 ");
            Child<QPushButton>(add, "cmdOK")->click();
        });
        Child<QPushButton>(editor, "cmdSetup_1")->click();
        // The button is in the database as soon as the add dialog closes, before the editor is
        // closed. It is last in ID order but first in the editor's list.
        QCOMPARE(buttonsOf(site),
                 (QStringList{"12AB3F|Gate 1|Left post", "00C0DE|yard|", "0000F1| Post 3 |"}));
        QCOMPARE(listRows(list),
                 (QStringList{"0000F1| Post 3 |", "12AB3F|Gate 1|Left post", "00C0DE|yard|"}));
        QCOMPARE(name->text(), QString("North Gate East"));

        // Renamed: the editor of a button gets the group's kind.
        list->setCurrentItem(list->topLevelItem(2));
        OnModal<frmEditButton>([](frmEditButton* edit) {
            QCOMPARE(edit->windowTitle(), QString("Add New Location"));
            QCOMPARE(Child<QLineEdit>(edit, "txtName")->text(), QString("yard"));
            typeInto(Child<QLineEdit>(edit, "txtName"), "Yard West");
            typeInto(Child<QLineEdit>(edit, "txtDesc"), "by the bins");
            Child<QPushButton>(edit, "cmdOK")->click();
        });
        // A click on the row followed by a double-click opens that button's editor. In ID order
        // 00C0DE is second, so at(1) shows the edit that was written.
        const QPoint row3 = list->visualItemRect(list->topLevelItem(2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row3);
        QCOMPARE(buttonsOf(site).at(1), QString("00C0DE|Yard West|by the bins"));

        // Only Yes deletes; the Delete key deletes a button only from the list.
        list->setCurrentItem(list->findItems("12AB3F", Qt::MatchExactly).first());
        // Two deletes are answered No, then Cancel, and neither removes the button. The table
        // keeps three rows.
        boxes->answers = {Boxes::AnswerNo, Boxes::AnswerCancel};
        Child<QPushButton>(editor, "cmdSetup_2")->click();
        Child<QPushButton>(editor, "cmdSetup_2")->click();
        QCOMPARE(buttonsOf(site).size(), 3);
        // Delete in the name box only edits the text: the leading "N" goes, and no fourth box
        // appears.
        name->setFocus();
        name->setCursorPosition(0);
        QTest::keyClick(name, Qt::Key_Delete);
        QCOMPARE(name->text(), QString("orth Gate East"));
        QCOMPARE(boxes->boxes.size(), 3); // the used name, then the two questions
        list->setFocus();
        list->setCurrentItem(list->findItems("12AB3F", Qt::MatchExactly).first());
        // Delete pressed on the list asks the same question a third time. Yes then removes 12AB3F
        // from the table and the list, and the first remaining row becomes current.
        boxes->answers = {Boxes::AnswerYes};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(boxes->texts().mid(1),
                 QStringList(3, "Are you sure you want to delete this item?"));
        QCOMPARE(buttonsOf(site),
                 (QStringList{"00C0DE|Yard West|by the bins", "0000F1| Post 3 |"}));
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->currentItem(), list->topLevelItem(0));

        // Surrounding blanks around the name are trimmed when it is stored, but only Close stores
        // it. Closing by the frame keeps the group's original name, as checked after the editor
        // ends.
        typeInto(name, " North ");
        if (closeButton)
            Child<QPushButton>(editor, "cmdOK")->click();
        else
            editor->close();
        ran = true;
    });
    // This click opens the editor for the selected row and returns once the handler above has
    // closed it. ran proves the handler actually ran.
    Child<QPushButton>(page(), "cmdSetup_0")->click();
    QVERIFY(ran);
    QCOMPARE(boxes->texts().first(),
             QString("That name is already used.  Please enter another name"));

    // The buttons stay whatever the editor ends with; the group's row only on Close.
    QCOMPARE(buttonsOf(site).size(), 2);
    // Close stores "North", trimmed from " North ", and the page's list shows it too. The frame
    // leaves "North Gate" in both, though the button changes are still kept.
    QCOMPARE(groupRow(site),
             closeButton ? QString("North|Gate house") : QString("North Gate|Gate house"));
    auto* list = Child<QTreeWidget>(page(), "lvwProgram");
    QCOMPARE(list->currentItem()->text(0), closeButton ? QString("North") : QString("North Gate"));
}

// The type column uses the same numbers as addGroup. Titles are checked in English and German.
void tst_groups::editorTitleOfEachKind_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("site") << 1 << 0 << "Edit Site";
    QTest::newRow("event book") << 2 << 0 << "Edit Event Book";
    QTest::newRow("user group") << 0 << 0 << "Edit User Group";
    // German puts the verb last: each title is one text, not "Bearbeiten" and the kind.
    QTest::newRow("site, German") << 1 << 2 << "Objekt bearbeiten";
    QTest::newRow("event book, German") << 2 << 2 << "Ereignisbuch bearbeiten";
    QTest::newRow("user group, German") << 0 << 2 << "Benutzergruppe bearbeiten";
}

void tst_groups::editorTitleOfEachKind() {
    QFETCH(int, type);
    QFETCH(int, language);
    gTranslator->language = language;
    gTranslator->Open();
    cSerialLink link;
    frmListEdit editor(link);
    editor.setID(addGroup("North Gate", "", type));
    editor.setItemType(type);
    editor.setListName("North Gate");
    editor.Update();
    // QTEST compares against the "title" column of the current data row.
    QTEST(editor.windowTitle(), "title");
}

// No SimulatedDock is created, so the setup page opens undocked and adding is disabled in the
// editor.
void tst_groups::addNeedsTheDock() {
    const qint64 site = addGroup("North Gate", "", 1);
    openSetup();
    QVERIFY(!gDocked);
    selectRow("North Gate");
    OnModal<frmListEdit>([&](frmListEdit* editor) {
        auto* add = Child<QPushButton>(editor, "cmdSetup_1");
        QVERIFY(!add->isEnabled());
        QVERIFY(!Child<QPushButton>(editor, "cmdSetup_0")->isEnabled()); // no button yet
        QVERIFY(!Child<QPushButton>(editor, "cmdSetup_2")->isEnabled());
        // A docking station that answers later does not enable it while the editor is open.
        gDocked = true;
        editor->DoAddItem();
        QVERIFY(!add->isEnabled());
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == editor);
        Child<QPushButton>(editor, "cmdOK")->click();
    });
    Child<QPushButton>(page(), "cmdSetup_0")->click();
    QVERIFY(buttonsOf(site).isEmpty());
}

// The editor is set up by hand on an unconnected link; the typed ID needs no line. The name list
// is given so the editor's own name passes.
void tst_groups::refusedCodeIsReported() {
    const qint64 site = addGroup("North Gate", "", 1);
    const qint64 other = addGroup("South Gate", "", 1);
    addButton(site, "12AB3F", "Gate 1");
    gDocked = true; // keys typed: no line needed
    cSerialLink link;
    frmListEdit editor(link);
    editor.setID(site);
    editor.setItemType(1);
    editor.setListName("North Gate");
    editor.setExistingNames({"North Gate", "South Gate"});
    editor.Update();
    editor.show();
    addTyped(editor, "0000F1", "Post 3", [&](frmAddButton* add) {
        QVERIFY(Child<QPushButton>(add, "cmdOK")->isEnabled());
        // After the add dialog has accepted 0000F1, another group takes that code. The editor's
        // later write of the button is then refused by the database.
        addButton(other, "0000F1", "Stored meanwhile"); // another writer was quicker
    });

    // The refusal is shown once and written to the error log. The editor stays open with its list
    // unchanged, and the other group's row is kept.
    QCOMPARE(boxes->boxes.size(), 1);
    QVERIFY2(boxes->texts().first().contains("SaveNewButton of Form frmListEdit"),
             qPrintable(boxes->texts().first()));
    QVERIFY(home->errorLog().contains("in SaveNewButton of Form frmListEdit"));
    QVERIFY(editor.isVisible());
    QCOMPARE(listRows(Child<QTreeWidget>(&editor, "lvwItems")), QStringList{"12AB3F|Gate 1|"});
    QCOMPARE(buttonsOf(other), QStringList{"0000F1|Stored meanwhile|"});
}

void tst_groups::goneGroupGetsNoButton_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("said");
    QTest::newRow("site") << 1 << "This site no longer exists. Nothing was saved.";
    QTest::newRow("event book") << 2 << "This event book no longer exists. Nothing was saved.";
}

// The group is deleted while its editor adds a button: no button is written, so its key stays
// free; the editor says why and closes.
void tst_groups::goneGroupGetsNoButton() {
    QFETCH(int, type);
    QFETCH(QString, said);
    const qint64 group = addGroup("North Gate", "", type);
    addButton(group, "12AB3F", "Gate 1");
    gDocked = true; // keys typed: no line needed
    cSerialLink link;
    frmListEdit editor(link);
    editor.setID(group);
    editor.setItemType(type);
    editor.setListName("North Gate");
    editor.Update();
    editor.show();
    // The group's rows are deleted while the add dialog is open, after the ID is typed.
    addTyped(editor, "0000F1", "Post 3", [&](frmAddButton*) { DeleteGroupRows(*gConn, group); });

    QCOMPARE(boxes->texts(), QStringList{said});
    QVERIFY(!editor.isVisible());
    QVERIFY(!editor.OK());
    // No row may have code 0000F1, and no button may be left without its group. The existing
    // 12AB3F went with the group, and nothing new was written under it.
    QVERIFY(gConn
                ->Query("SELECT ID FROM tblButtons WHERE tButtonCode = '0000F1' OR "
                        "lParentID NOT IN (SELECT ID FROM tblListItems)")
                .isEmpty());
    // A deleted group is reported to the user but not logged as an error.
    QCOMPARE(home->errorLog(), QString());
}

void tst_groups::buttonsAtTheLimitsShowWhole_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("German") << 2;
}

// The group editor as it opens: a key's ID of its widest digits, a name of 25 characters and
// a description of 50 (over more lines) show whole, every heading too.
void tst_groups::buttonsAtTheLimitsShowWhole() {
    QFETCH(int, language);
    gTranslator->language = language;
    gTranslator->Open();
    // The group name is at the 25-character limit. The button row is written with SQL so its code
    // and texts are exactly those named above.
    const qint64 site = addGroup("Warehouse West Main Gates", "", 1);
    gConn->Insert("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName, tButtonDesc) "
                  "VALUES (?, 'D8D0DB', 'Mower Workshop Window M12', ?)",
                  {site, "Walk the west warehouse and the main gate at night"});
    cSerialLink link;
    frmListEdit editor(link);
    editor.setID(site);
    editor.setItemType(1);
    editor.setListName("Warehouse West Main Gates");
    editor.Update();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* list = Child<QTreeWidget>(&editor, "lvwItems");
    QCOMPARE(list->topLevelItemCount(), 1);
    // QTRY waits until the description cell in column 2 shows wrapped.
    QTRY_VERIFY(Wrapped(list, list->model()->index(0, 2)));
    // An empty string means no cell is cut, and below, no heading or column width either.
    QCOMPARE(FirstCutCell(list), QString());
    QCOMPARE(HeadingsOrWidthCut(list), QString());
}

TREVANO_TEST_MAIN(tst_groups)
#include "tst_groups.moc"
