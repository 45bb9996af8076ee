/*
 * Builds the download page: two buttons, a message label and a six-column list of touches.
 * Download Data opens the Status window over the link, held for this download. On success,
 * LastSteps runs inside that window and hands storing, erasing and the clock to FinishDownload,
 * with callbacks that fill the list and the label. Erase Reader asks first, then erases the docked
 * reader through a command exchange on the held line. Both actions are refused while a link
 * sequence runs or a modal dialog is up, and each keeps a cLinkSequence on the link while it runs.
 */
#include "frmMdiDownload.h"

#include "Boxes.h"
#include "BusyPointer.h"
#include "ListColumns.h"
#include "WrappedRows.h"
#include "cCommandExchange.h"
#include "cHeldLine.h"
#include "cLinkHost.h"
#include "cSerialLink.h"
#include "frmDownload.h"
#include "mDeclareAPI.h"
#include "mDownloadFinish.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"
#include "mQuietLine.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// One list column: its untranslated header, its alignment, and its share of the list's width in
// units.
struct Column {
    const char* header;
    Qt::Alignment alignment;
    int units;
};
// Headers are kept untranslated here; Translate turns them into the shown labels each time it
// runs.
const Column kColumns[] = {
    {TR_TEXT("Number"), Qt::AlignLeft, 10},      {TR_TEXT("Date"), Qt::AlignHCenter, 15},
    {TR_TEXT("Time"), Qt::AlignHCenter, 10},     {TR_TEXT("ID"), Qt::AlignHCenter, 10},
    {TR_TEXT("Button Name"), Qt::AlignLeft, 20}, {TR_TEXT("Group Name"), Qt::AlignLeft, 35}};
// Indexes into kColumns; ShowTouches writes the names into these same columns, 4 and 5.
constexpr int kButtonNameColumn = 4;
constexpr int kGroupNameColumn = 5;
// A reader counts its records in 16 bits: a download has at most five digits of touches.
constexpr int kNumberDigits = 5;

// Anything but No counts as yes, so a box closed some other way still leads to another try.
bool AskEraseAgain() {
    return gTranslator->IvMessageBox(QStringLiteral("Reader Erase Failed.  Try again?"), QString(),
                                     IvBox::Warning, IvBox::YesNo, 0) != Boxes::AnswerNo;
}

} // namespace

frmMdiDownload::frmMdiDownload(cLinkHost& linkHost, QWidget* parent)
    : Page(parent), host(linkHost) {
    setObjectName(QStringLiteral("frmMdiDownload"));
    auto* layout = new QGridLayout(this);
    cmdOnline_0 = new QPushButton(this);
    cmdOnline_0->setObjectName(QStringLiteral("cmdOnline_0"));
    cmdOnline_0->setIcon(QIcon(QStringLiteral(":/pictures/download.png")));
    cmdOnline_1 = new QPushButton(this);
    cmdOnline_1->setObjectName(QStringLiteral("cmdOnline_1"));
    lvwDownload = new QTreeWidget(this);
    lvwDownload->setObjectName(QStringLiteral("lvwDownload"));
    lvwDownload->setRootIsDecorated(false);
    lvwDownload->setAlternatingRowColors(true);
    lvwDownload->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Where two names at their limit do not fit beside the figures, they take a second line.
    WrapRows(lvwDownload);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    QFont bold = lblMsg->font();
    bold.setBold(true);
    lblMsg->setFont(bold);
    lblRptDate = new QLabel(this);
    lblRptDate->setObjectName(QStringLiteral("lblRptDate"));
    layout->addWidget(cmdOnline_0, 0, 0);
    layout->addWidget(cmdOnline_1, 0, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(lblMsg, 1, 0, 1, 3);
    layout->addWidget(lvwDownload, 2, 0, 1, 3);
    layout->addWidget(lblRptDate, 3, 0, 1, 3);
    connect(cmdOnline_0, &QPushButton::clicked, this, &frmMdiDownload::DownloadReader);
    // Passes false, so the button always asks first and shows the "Reader Erased" notice.
    connect(cmdOnline_1, &QPushButton::clicked, this, [this] { EraseRequest(false); });
    SetupColumns();
    lvwDownload->installEventFilter(this);
    SizeColumns();
    Translate();
}

void frmMdiDownload::Translate() {
    cmdOnline_0->setText(::Translate(QStringLiteral("&Download Data")));
    cmdOnline_1->setText(::Translate(QStringLiteral("&Erase Reader")));
    QStringList headers;
    for (const Column& c : kColumns)
        headers << ::Translate(QLatin1String(c.header));
    lvwDownload->setHeaderLabels(headers);
}

void frmMdiDownload::SetupColumns() {
    lblMsg->hide();
    lvwDownload->clear();
    lvwDownload->setColumnCount(int(std::size(kColumns)));
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        lvwDownload->headerItem()->setTextAlignment(i, kColumns[i].alignment);
}

void frmMdiDownload::SizeColumns() {
    QVector<int> units;
    for (const Column& c : kColumns)
        units << c.units;
    // Each column's units set its share of the width. Columns 0 to 3 are also given sample texts
    // to measure: five digits, a date in the short format, an HH:mm time and a button code.
    ShareColumns(lvwDownload, units, {{kButtonNameColumn, false}, {kGroupNameColumn, false}},
                 {{0, DigitTexts(kNumberDigits, false)},
                  {1, DateTexts(GetShortDateFormat())},
                  {2, TimeTexts(QStringLiteral("HH:mm"))},
                  {3, DigitTexts(kButtonCodeDigits, true)}});
}

bool frmMdiDownload::eventFilter(QObject* watched, QEvent* event) {
    // The columns share the list's own width, known only once the list is laid out.
    if (watched == lvwDownload && event->type() == QEvent::Resize)
        SizeColumns();
    return Page::eventFilter(watched, event);
}

void frmMdiDownload::setControlsEnabled(bool enabled) {
    // The page's buttons are held by the main window while the download's sequence runs.
    host.SetToolbarEnabled(enabled);
}

// Any running sequence on the link keeps the page open, whether or not this page started it.
bool frmMdiDownload::QueryClose() {
    return !host.Link().Sequences().Running();
}

bool frmMdiDownload::Held() const {
    return host.Link().Sequences().Running() || QApplication::activeModalWidget() != nullptr;
}

void frmMdiDownload::DownloadReader() {
    // An assistive client presses a disabled or covered button all the same.
    if (Held())
        return;
    // Lives until the method returns, so the whole download, the Status window included, runs as
    // one sequence on the link.
    const cLinkSequence sequence(host.Link());
    host.SetStatusText(2, QString()); // an earlier "Reader Erased" is not about this download
    lblMsg->hide();
    lvwDownload->clear();
    lvwDownload->repaint();
    BusyPointer hourglass;
    setControlsEnabled(false);
    try {
        // The erase and the clock go only to the port and reader that were downloaded.
        cHeldLine downloaded = HoldLink(host.Link());
        bool ok = false;
        {
            // Scoped so the Status window is gone before the page repaints and shows the outcome.
            frmDownload download(host.Link(), this);
            download.setFirmwareVersion(false);
            download.setGetIDMode(false);
            // The reader may leave the dock only once it is erased and its clock set: the
            // Status window with its notice stays up until then.
            download.setLastSteps([&] { LastSteps(download, downloaded); });
            // Returns only after the last steps, when the download succeeded, because Succeed runs
            // them before accepting.
            download.exec();
            ok = download.OK();
        }
        repaint();
        // Lets the repaint and any queued events run before the outcome is shown.
        LinkYield();
        if (!ok) {
            lblMsg->setText(::Translate(QStringLiteral("Download Failed")));
            lblMsg->show();
        }
        lvwDownload->setFocus();
        // Scrolls to and selects the last row that ShowTouches added; an empty list is left
        // without a selection.
        if (lvwDownload->topLevelItemCount() > 0) {
            QTreeWidgetItem* last = lvwDownload->topLevelItem(lvwDownload->topLevelItemCount() - 1);
            lvwDownload->scrollToItem(last);
            lvwDownload->setCurrentItem(last);
        }
    } catch (const AppError& e) {
        HandleError(QStringLiteral("DownloadReader of Form frmMdiDownload"), e, false);
    }
    // Released before the toolbar comes back, both after a normal end and after a caught error.
    hourglass.Release();
    setControlsEnabled(true);
}

// Hands the touches to FinishDownload with callbacks for each outcome; the label first shows the
// count, then whatever the callbacks and the erase result add.
void frmMdiDownload::LastSteps(frmDownload& download, cLinkLine& line) {
    const QString label = QStringLiteral("DownloadReader of Form frmMdiDownload");
    // Runs inside the Status window's event loop: nothing may escape it.
    try {
        // A reference into the Status window's session; it stays valid because these steps run
        // while that window still exists.
        const colRawButtons& touches = download.Buttons();
        const QString readings =
            ::Translate(QStringLiteral("Download Successful")) + QStringLiteral("\r\n") +
            ::Translate(QStringLiteral("Data Readings = ")) + QString::number(touches.Count());
        lblMsg->setText(readings);
        lblMsg->show();
        lvwDownload->clear();

        DownloadFinishCalls calls;
        calls.stored = [&](int alreadyStored) {
            // An empty reader replaces the count with its own note and adds no rows.
            if (touches.Count() == 0) {
                lblMsg->setText(::Translate(QStringLiteral("The Reader was empty")));
                return;
            }
            // With 12 readings of which 3 were stored before, the label reads the success line,
            // then "Data Readings = 12 (3 already stored)", with %0 filled by FormatStr.
            if (alreadyStored > 0)
                lblMsg->setText(
                    readings + QLatin1Char(' ') +
                    Translator::FormatStr(::Translate(QStringLiteral("(%0:s already stored)")),
                                          {QString::number(alreadyStored)}));
            ShowTouches(touches);
        };
        // Reports the error and puts a note in the label that the reader keeps its touches. The
        // same note, followed by the error's description, is then shown in a warning box.
        calls.storeFailed = [&](const AppError& e) {
            HandleError(label, e, false);
            const QString kept = ::Translate(
                QStringLiteral("The touches could not be stored. The reader keeps them."));
            lblMsg->setText(::Translate(QStringLiteral("Download Failed")) +
                            QStringLiteral("\r\n") + kept);
            gTranslator->IvMessageBox(kept + QStringLiteral("\r\n") + e.description, QString(),
                                      IvBox::Warning, IvBox::Ok, 0);
        };
        // Same question as a failed erase from the Erase Reader button.
        calls.eraseAgain = AskEraseAgain;
        // The wait for a quiet line is given the Status window, the window that is up during these
        // steps.
        calls.waiting = LineBusyWaiting(host.Link().Timings(), &download);
        calls.lineLost = [this] { SayLineLost(); };
        calls.clockFailed = [] {
            gTranslator->IvMessageBox(
                QStringLiteral("Reader Clock update failed.  Please try again."), QString(),
                IvBox::Warning, IvBox::Ok, 0);
        };
        const DownloadFinishResult finished = FinishDownload(
            touches, download.PipeID(), line, host.Link().Timings(), gAutoSetTime, calls);
        // erased is empty when no erase result came back; when there is one, Done adds "erased"
        // and any other result adds "NOT erased!".
        if (finished.erased)
            lblMsg->setText(lblMsg->text() + QStringLiteral("\r\n") +
                            (*finished.erased == LinkResult::Done
                                 ? ::Translate(QStringLiteral("Reader Memory erased"))
                                 : ::Translate(QStringLiteral("Reader Memory NOT erased!"))));
    } catch (const AppError& e) {
        HandleError(label, e, false);
    }
}

// Rows are numbered from 1 in the order of the touches, and each cell takes its column's alignment
// from kColumns.
void frmMdiDownload::ShowTouches(const colRawButtons& touches) {
    int n = 0;
    for (const cRawButton& touch : touches) {
        auto* row = new QTreeWidgetItem(lvwDownload);
        row->setText(0, QString::number(++n));
        row->setText(1, touch.DateAndTime.date().toString(GetShortDateFormat()));
        row->setText(2, touch.DateAndTime.time().toString(QStringLiteral("HH:mm")));
        row->setText(3, touch.ButtonCode());
        row->setText(4, touch.Name);
        row->setText(5, touch.GroupName);
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            row->setTextAlignment(c, kColumns[c].alignment);
    }
}

// Answers true only when the erase completed. With bIgnoreConfirm false it asks first and, on
// success, clears the list, sets status field 2 and shows a notice.
bool frmMdiDownload::EraseRequest(bool bIgnoreConfirm) {
    if (Held())
        return false;
    const cLinkSequence sequence(host.Link());
    // Held before the question, so the erase that follows goes only to the line as it was when the
    // button was pressed.
    cHeldLine line = HoldLink(host.Link());
    if (!bIgnoreConfirm &&
        gTranslator->IvMessageBox(QStringLiteral("Are you sure you want to clear the reader? "),
                                  QString(), IvBox::Question, IvBox::YesNo, 0) == Boxes::AnswerNo)
        return false;
    cCommandExchange exchange(line, host.Link().Timings());
    EraseResult erase;
    try {
        erase =
            EraseDockedReader(exchange, AskEraseAgain, LineBusyWaiting(exchange.Timings(), this));
    } catch (const AppError& e) {
        // No erase went out: the reader keeps its log, and the records still describe it.
        HandleError(QStringLiteral("EraseRequest of Form frmMdiDownload"), e, false);
        gTranslator->IvMessageBox(::Translate(QStringLiteral("Reader Memory NOT erased!")) +
                                      QStringLiteral("\r\n") + e.description,
                                  QString(), IvBox::Warning, IvBox::Ok, 0);
        return false;
    }
    // A refused or broken erase shows no success notice; a lost line is the only outcome that gets
    // its own box here.
    if (erase.result != LinkResult::Done) {
        if (erase.result == LinkResult::LineLost)
            SayLineLost();
        return false;
    }
    if (!bIgnoreConfirm) {
        lvwDownload->clear();
        // Field 2 is the same status text that DownloadReader clears when a new download starts.
        host.SetStatusText(2, ::Translate(QStringLiteral("Reader Erased")));
        gTranslator->IvMessageBox(QStringLiteral("Reader Erased"), QString(), IvBox::Information,
                                  IvBox::Ok, 0);
    }
    return true;
}

void frmMdiDownload::SayLineLost() {
    gTranslator->IvMessageBox(LinkLostText(), QString(), IvBox::Warning, IvBox::Ok, 0);
}
