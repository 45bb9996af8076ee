/*
 * Edits one group's name and description in a dialog, and adds, edits and deletes the group's
 * buttons. Update fills the text boxes and calls RefreshList, which clears the tree, reads the
 * group's rows again through ReadGroupButtons and sorts them by name. Each add, edit and delete
 * writes its button row to the database at once, then rebuilds the list by the same path, so the
 * tree shows what was last read rather than local changes. Each row carries its tblButtons ID in
 * kIdRole of column 0. OK only checks the typed name against existingNames and keeps the texts in
 * the properties; no group row is written here.
 */
#include "frmListEdit.h"

#include "ui_frmListEdit.h"

#include "Boxes.h"
#include "ListColumns.h"
#include "TextLimit.h"
#include "WrappedRows.h"
#include "frmAddButton.h"
#include "frmEditButton.h"
#include "mButtons.h"
#include "mDialogSupport.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

// Appended to each place name given to HandleError, so the error names this form.
const QString kForm = QStringLiteral(" of Form frmListEdit");
// The column the list sorts by, and the one whose texts ListedNames gathers for the name checks.
constexpr int kNameColumn = 1;

// Rows sort by name without regard to letter case, in the order of the user's language.
class cButtonItem : public QTreeWidgetItem {
public:
    cButtonItem() : QTreeWidgetItem(UserType) {}
    bool operator<(const QTreeWidgetItem& other) const override {
        // An item not yet in a tree has no sort column, so it compares by name.
        const int column = treeWidget() ? treeWidget()->sortColumn() : kNameColumn;
        const QString a = text(column), b = other.text(column);
        // Case folding makes "Gate" and "gate" equal here; only then does the exact comparison
        // decide, so the pair always comes out the same way: "Gate" before "gate", since 'G' is a
        // lower code unit than 'g'.
        const int folded = QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
        return folded != 0 ? folded < 0 : a < b;
    }
};

} // namespace

frmListEdit::frmListEdit(cSerialLink& serialLink, QWidget* parent)
    : QDialog(parent), link(serialLink), ui(std::make_unique<Ui::frmListEdit>()) {
    // The generated widgets exist only after setupUi, so every later line that touches ui must
    // follow it.
    ui->setupUi(this);
    LimitCodePointsOfForm(this);
    PlaceOverMainWindow(this, 40, 48);
    // Keys are read from the docked reader: without a docking station when the editor opened,
    // nothing can be added while it is open.
    addAllowed = gDocked;
    // Add is enabled or disabled once, here; DoAddItem checks addAllowed again, so a direct call
    // adds nothing either.
    ui->cmdSetup_1->setEnabled(addAllowed);
    ui->lvwItems->header()->setSectionsClickable(false);
    // Routes the list's key presses and resizes through eventFilter.
    ui->lvwItems->installEventFilter(this);
    WrapRows(ui->lvwItems); // descriptions wrap rather than end in "…"

    connect(ui->cmdSetup_0, &QPushButton::clicked, this, &frmListEdit::DoEditItem);
    connect(ui->cmdSetup_1, &QPushButton::clicked, this, &frmListEdit::DoAddItem);
    connect(ui->cmdSetup_2, &QPushButton::clicked, this, &frmListEdit::DeleteButtonItem);
    // The double-click's item and column are dropped: DoEditItem works on the selected row, as the
    // edit button does.
    connect(ui->lvwItems, &QTreeWidget::itemDoubleClicked, this, &frmListEdit::DoEditItem);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmListEdit::cmdOK_Click);
}

frmListEdit::~frmListEdit() = default;

// The starting name lets the group keep its own name, although that name is also in existingNames.
void frmListEdit::setListName(const QString& name) {
    listName = name;
    startingName = name;
}

// Reads itemType and id, so setItemType and setID must come before it; otherwise the user group's
// texts and group 0 are shown.
void frmListEdit::Update() {
    ui->txtName->setText(listName);
    ui->txtDesc->setText(listDesc);
    const cGroupKind kind = GroupKind(itemType);
    ui->imgIcon->setPixmap(QPixmap(BigPicture(kind.pictureKey)));
    setWindowTitle(::Translate(kind.title));
    RefreshList();
}

void frmListEdit::RefreshList() {
    InitItemColumns();
    FillItemList();
    QTreeWidget* list = ui->lvwItems;
    // Sorting is turned on only after every row is added, so the rows are sorted once, by name,
    // ascending.
    list->setSortingEnabled(true);
    list->sortByColumn(kNameColumn, Qt::AscendingOrder);
    // Edit and delete need a row to act on, so they are enabled only when the group has buttons.
    const bool rows = list->topLevelItemCount() > 0;
    ui->cmdSetup_0->setEnabled(rows);
    ui->cmdSetup_2->setEnabled(rows);
    if (rows) {
        // Selects the first row, so edit and delete have a target without a click.
        list->setCurrentItem(list->topLevelItem(0));
        list->scrollToItem(list->topLevelItem(0));
    }
}

void frmListEdit::InitItemColumns() {
    QTreeWidget* list = ui->lvwItems;
    // Sorting goes off before the rows are cleared and added again; RefreshList turns it back on.
    list->setSortingEnabled(false);
    list->clear();
    list->setColumnCount(3);
    list->setHeaderLabels({::Translate(QStringLiteral("Button ID")),
                           ::Translate(QStringLiteral("Name")),
                           ::Translate(QStringLiteral("Description"))});
    // Also run on every resize of the list, from eventFilter.
    SetColumnWidths();
}

void frmListEdit::SetColumnWidths() {
    // The description takes what the ID and the name leave, never less than its heading.
    ShareColumns(ui->lvwItems, {25, 28, 47}, {{kNameColumn, false}},
                 {{0, DigitTexts(kButtonCodeDigits, true), true}});
}

void frmListEdit::FillItemList() {
    QVector<cButtonRow> rows;
    // On a database error the list stays as InitItemColumns left it, empty, so RefreshList
    // disables edit and delete.
    try {
        rows = ReadGroupButtons(*gConn, id);
    } catch (const AppError& e) {
        HandleError(QStringLiteral("OpenItemsRecordset") + kForm, e, true);
        return; // nothing is listed that may be gone
    }
    // Every row gets the same small icon, chosen by the group kind.
    const QIcon icon(RowIcon(GroupKind(itemType).rowIconKey));
    for (const cButtonRow& row : std::as_const(rows)) {
        auto* item = new cButtonItem;
        item->setText(0, row.tButtonCode);
        item->setText(1, row.tButtonName);
        item->setText(2, row.tButtonDesc);
        item->setIcon(0, icon);
        // Edit and delete read this ID back, so a row is addressed by its ID, never by its name or
        // code.
        item->setData(0, kIdRole, row.ID);
        ui->lvwItems->addTopLevelItem(item);
    }
}

// The names as last read, this group's buttons only; the add and edit dialogs use them to refuse
// duplicates, and when editing they include the edited row's own name.
QStringList frmListEdit::ListedNames() const {
    QStringList names;
    for (int i = 0; i < ui->lvwItems->topLevelItemCount(); ++i)
        names << ui->lvwItems->topLevelItem(i)->text(kNameColumn);
    return names;
}

QTreeWidgetItem* frmListEdit::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = ui->lvwItems->selectedItems();
    // Only the first selected row counts; null when nothing is selected.
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmListEdit::DoAddItem() {
    if (!addAllowed)
        return;
    // False only when the group is gone; a cancel or a database error returns true and keeps the
    // editor open.
    if (!AddButtonItem()) {
        reject(); // nothing more can be written under a group that is gone
        return;
    }
    // Runs after a cancel too, which reads the rows again without harm.
    RefreshList();
}

bool frmListEdit::AddButtonItem() {
    const cGroupKind kind = GroupKind(itemType);
    frmAddButton dialog(link, this);
    dialog.setExistingNames(ListedNames());
    dialog.setButtonName(QString());
    dialog.setDesc(QString());
    dialog.SetIcon(kind.pictureKey);
    dialog.setWindowTitle(::Translate(kind.dialogCaption));
    dialog.exec();
    if (!dialog.OK())
        return true;
    try {
        // The optional tests presence: any returned ID, even 0, counts as saved, and only none
        // means the group is gone.
        if (!SaveNewButtonRow(*gConn, id, dialog.DallasID(), dialog.ButtonName(), dialog.Desc())) {
            Notice(::Translate(kind.goneText));
            return false;
        }
    } catch (const AppError& e) {
        // A code stored meanwhile is refused by the database: said, never lost in silence.
        HandleError(QStringLiteral("SaveNewButton") + kForm, e, true);
    }
    return true;
}

void frmListEdit::DoEditItem() {
    // The list is rebuilt even after a cancel or with no row selected.
    EditButtonItem();
    RefreshList();
}

void frmListEdit::EditButtonItem() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item) {
        Notice(::Translate(QStringLiteral("No Item is selected")));
        return;
    }
    try {
        const cGroupKind kind = GroupKind(itemType);
        frmEditButton dialog(this);
        dialog.SetCaption(::Translate(kind.dialogCaption));
        dialog.SetIcon(kind.pictureKey);
        dialog.setExistingNames(ListedNames());
        dialog.setEditName(item->text(kNameColumn));
        dialog.setDesc(item->text(2));
        dialog.exec();
        // Only OK writes, and then only the name and description; the button's code stays as
        // stored.
        if (dialog.OK())
            UpdateButtonRow(*gConn, item->data(0, kIdRole).toLongLong(), dialog.EditName(),
                            dialog.Desc());
    } catch (const AppError& e) {
        HandleError(QStringLiteral("EditButtonItem") + kForm, e, true);
    }
}

void frmListEdit::DeleteButtonItem() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    const qint64 buttonId = item->data(0, kIdRole).toLongLong();
    // Only Yes deletes: No, Escape and the close box keep the button.
    if (gTranslator->IvMessageBox(
            ::Translate(QStringLiteral("Are you sure you want to delete this item?")), QString(),
            IvBox::Question, IvBox::YesNo, 0) != Boxes::AnswerYes)
        return;
    try {
        DeleteButtonRow(*gConn, buttonId);
    } catch (const AppError& e) {
        HandleError(QStringLiteral("DeleteButtonItem") + kForm, e, true);
    }
    // Refreshed even after a failed delete, so the list shows what the database still holds.
    RefreshList();
}

void frmListEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the list, so the Delete key and the arrow keys act on the rows at once.
    ui->lvwItems->setFocus(Qt::OtherFocusReason);
}

bool frmListEdit::eventFilter(QObject* watched, QEvent* event) {
    // The Delete key deletes a button only from the list: in a text box it deletes text.
    if (watched == ui->lvwItems && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteButtonItem();
        // The key press is consumed here and never reaches the list.
        return true;
    }
    // The resize is not consumed: the widths are shared out again and the event goes on to the
    // list.
    if (watched == ui->lvwItems && event->type() == QEvent::Resize)
        SetColumnWidths();
    return QDialog::eventFilter(watched, event);
}

void frmListEdit::cmdOK_Click() {
    // A used name is reported before an empty one; either keeps the dialog open with the name
    // selected for retyping.
    switch (CheckName(ui->txtName->text(), existingNames, startingName)) {
    case NameCheck::Used:
        Notice(
            ::Translate(QStringLiteral("That name is already used.  Please enter another name.")));
        FocusAndSelect(ui->txtName);
        return;
    case NameCheck::Empty:
        Notice(::Translate(QStringLiteral("You must enter a name for this group")));
        FocusAndSelect(ui->txtName);
        return;
    case NameCheck::Accepted:
        break;
    }
    // The stored name is trimmed, as CheckName checked it; the description is kept as typed.
    listName = ui->txtName->text().trimmed();
    listDesc = ui->txtDesc->text();
    // Set before accept, so OK() is already true when exec returns.
    ok = true;
    accept();
}
