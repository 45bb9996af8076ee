/*
 * A dialog where the user picks a date and time range, incident buttons and readers, and then
 * builds the incident report through the report host it was given. The constructor sets up the
 * form, lets long rows wrap, widens the incident list, wires the buttons and then loads the
 * defaults. Each list entry starts ticked and carries a tag, the button's ID or the reader's ID,
 * under one data role. Print preview turns the ticked tags back into reader and event collections
 * and passes them to BuildIncidentReport. Every way the dialog closes passes through done, which
 * drops the temporary incident table.
 */
#include "frmRptIncidentNew.h"

#include "ui_frmRptIncidentNew.h"

#include "Database.h"
#include "ListColumns.h"
#include "ReportRange.h"
#include "WrappedRows.h"
#include "incident_sites/mIncidentSites.h"
#include "mDeclareAPI.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mIncidentReport.h"
#include "mSupport.h"

#include <QTreeWidget>

namespace {

// Tags are stored in column 0 under this role by addTicked and read back under the same role by
// tickedTags.
constexpr int kTagRole = Qt::UserRole;

// Acts only on top-level items, which are the only items the lists hold.
void tickAll(QTreeWidget* list, bool ticked) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// Every new entry starts ticked, so a report made without changes covers all buttons and readers.
QTreeWidgetItem* addTicked(QTreeWidget* list, const QString& text, const QVariant& tag) {
    auto* item = new QTreeWidgetItem(list, {text});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    item->setData(0, kTagRole, tag);
    return item;
}

// The reader's ID, then " - " and its description when it has one, as the other reports'
// reader lists show it.
QString readerEntry(const QString& id, const QString& description) {
    return description.isEmpty() ? id : id + QStringLiteral(" - ") + description;
}

// Returns the tags in list order, taking only items that are fully Checked; an empty or
// untouched-but-unticked list gives an empty result.
QVariantList tickedTags(const QTreeWidget* list) {
    QVariantList tags;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            tags << list->topLevelItem(i)->data(0, kTagRole);
    return tags;
}

// Shows the text as a warning through the program's translator, with only an Ok button.
void tell(const char* text) {
    gTranslator->IvMessageBox(QLatin1String(text), QString(), IvBox::Warning, IvBox::Ok, 0);
}

} // namespace

// The dialog keeps a reference to the report host, so the host must outlive it.
frmRptIncidentNew::frmRptIncidentNew(cReportHost& reportHost, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmRptIncidentNew>()), host(reportHost) {
    ui->setupUi(this);
    // A name or description longer than the list is wide goes on in the next line, as printed.
    WrapRows(ui->lvwReaders);
    WrapRows(ui->lvwEvents);
    // An incident's entry breaks between words: room for a name at its limit, which may be one
    // word, beside its tick box and the scroll bar.
    QTreeWidget* events = ui->lvwEvents;
    // Never narrows the list: the width from the form is kept whenever it is larger.
    events->setMinimumWidth(
        qMax(events->minimumWidth(), ListWidthFor(events, TickedNameColumnWidth(events))));
    connect(ui->cmdReaders_0, &QPushButton::clicked, this, [this] { cmdReaders_Click(0); });
    connect(ui->cmdReaders_1, &QPushButton::clicked, this, [this] { cmdReaders_Click(1); });
    connect(ui->cmdEvents_0, &QPushButton::clicked, this, [this] { cmdEvents_Click(0); });
    connect(ui->cmdEvents_1, &QPushButton::clicked, this, [this] { cmdEvents_Click(1); });
    connect(ui->cmdPrintPreview, &QPushButton::clicked, this,
            &frmRptIncidentNew::cmdPrintPreview_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after the connections are made, so the lists are filled only once the form is complete.
    Form_Load();
}

frmRptIncidentNew::~frmRptIncidentNew() = default;

QTreeWidget* frmRptIncidentNew::lvwReaders() const {
    return ui->lvwReaders;
}

QTreeWidget* frmRptIncidentNew::lvwEvents() const {
    return ui->lvwEvents;
}

// The default range is today from 00:00:00 to 23:59:59. An error whose number is 0 or negative is
// swallowed here without a message.
void frmRptIncidentNew::Form_Load() {
    try {
        const QString datePattern = GetShortDateFormat();
        ui->dtpStartDate->setDisplayFormat(datePattern);
        ui->dtpEndDate->setDisplayFormat(datePattern);
        ui->dtpStartDate->setDate(QDate::currentDate());
        ui->dtpEndDate->setDate(QDate::currentDate());
        ui->dtpStartTime->setTime(QTime(0, 0));
        ui->dtpEndTime->setTime(QTime(23, 59, 59));
        InitForm();
    } catch (const AppError& e) {
        if (e.number > 0)
            HandleError(QStringLiteral("Form_Load of Form frmRptIncidentNew"), e, false);
    }
}

void frmRptIncidentNew::InitForm() {
    try {
        // An empty list turns print preview off and warns, but the list's heading is still set;
        // preview stays off for as long as the dialog is open.
        const QList<IncidentChoice> buttons = IncidentChoices(*gConn, IncidentOrder::ByBook);
        if (buttons.isEmpty()) {
            ui->cmdPrintPreview->setEnabled(false);
            tell(TR_TEXT("There must be at least one event selected to create a report"));
        }
        ui->lvwEvents->clear();
        ui->lvwEvents->setColumnCount(1);
        ui->lvwEvents->setHeaderLabels({Translate(QStringLiteral("Select Incident/s"))});
        // Each entry reads as name, code in brackets and book, so a button named Fire with code F1
        // in book Main shows as "Fire [F1] -- Main"; its description appears as the tooltip.
        const QString pattern = Translate(QStringLiteral("%0:s [%1:s] -- %2:s"));
        for (const IncidentChoice& button : buttons) {
            QTreeWidgetItem* item = addTicked(
                ui->lvwEvents,
                Translator::FormatStr(pattern, {button.name, button.code, button.book}), button.id);
            item->setToolTip(0, button.description);
        }

        // Readers come sorted by ID, and each tag is the ID alone, whatever text the entry shows.
        const QList<ReaderChoice> readers = ReaderChoices(*gConn, ReaderOrder::ById);
        if (readers.isEmpty()) {
            ui->cmdPrintPreview->setEnabled(false);
            tell(TR_TEXT("There must be at least one reader selected to create a report"));
        }
        ui->lvwReaders->clear();
        for (const ReaderChoice& reader : readers)
            addTicked(ui->lvwReaders, readerEntry(reader.id, reader.description), reader.id);
    } catch (const AppError& e) {
        if (e.number > 0)
            HandleError(QStringLiteral("InitForm of Form frmRptIncidentNew"), e, false);
    }
}

// Button 0 ticks every entry and any other index unticks them all; cmdEvents_Click below follows
// the same rule.
void frmRptIncidentNew::cmdReaders_Click(int index) {
    tickAll(ui->lvwReaders, index == 0);
}

void frmRptIncidentNew::cmdEvents_Click(int index) {
    tickAll(ui->lvwEvents, index == 0);
}

// Both Cancel and print preview are turned off while a report is being built and turned back on by
// every path out of cmdPrintPreview_Click.
void frmRptIncidentNew::SetIdle(bool idle) {
    ui->cmdCancel->setEnabled(idle);
    ui->cmdPrintPreview->setEnabled(idle);
}

void frmRptIncidentNew::cmdPrintPreview_Click() {
    try {
        SetIdle(false);
        // Repaints at once so that the buttons show as disabled before the work blocks the event
        // loop.
        repaint();
        const QDateTime start = RangeMoment(ui->dtpStartDate->date(), ui->dtpStartTime->time());
        const QDateTime end = RangeEnd(ui->dtpEndDate->date(), ui->dtpEndTime->time());

        colReaders readers;
        // Reader tags go back into cReader objects by their string ID; event tags are read as
        // integers and narrowed to qint32.
        for (const QVariant& tag : tickedTags(ui->lvwReaders))
            readers << cReader(tag.toString());
        // Each empty selection warns and turns the buttons back on before returning, so the user
        // can fix the ticks and try again.
        if (readers.isEmpty()) {
            tell(TR_TEXT("There must be at least one reader selected to create a report"));
            SetIdle(true);
            return;
        }
        colEvents events;
        for (const QVariant& tag : tickedTags(ui->lvwEvents))
            events << qint32(tag.toLongLong());
        if (events.isEmpty()) {
            tell(TR_TEXT("There must be at least one event selected to create a report"));
            SetIdle(true);
            return;
        }
        BuildIncidentReport(start, end, readers, events, host);
        SetIdle(true);
    } catch (const AppError& e) {
        // Any nonzero error number is reported, unlike in Form_Load and InitForm where only
        // positive numbers are; the buttons come back in either case.
        if (e.number != 0)
            HandleError(QStringLiteral("cmdPrintPreview_Click of Form frmRptIncidentNew"), e, true);
        SetIdle(true);
    }
}

// Accept, reject and the Cancel button all end here, so the temporary table is dropped before the
// dialog closes, however it closes.
void frmRptIncidentNew::done(int result) {
    DropTempIncidentTable();
    QDialog::done(result);
}

// The dialog has no parent; the caller owns it through the returned pointer and gives it its
// window title.
std::unique_ptr<QDialog> MakeIncidentReportDialog(cReportHost& host, const QString& caption) {
    auto dialog = std::make_unique<frmRptIncidentNew>(host);
    dialog->setWindowTitle(caption);
    return dialog;
}
