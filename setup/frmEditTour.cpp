/*
 * Dialog that edits a tour's sequence of points. Choosing a site fills the locations list, and
 * locations become points in a cTourPointList, which the lower list mirrors and rebuilds after
 * every change. The setters must be called before Populate, which copies them into the controls
 * and loads the sites and the stored points. Each edit goes through ShowTourPoints and then
 * UpdateControls, which re-reads the tolerance and recomputes each point's expected time from the
 * start time. Mouse, drag and drop handlers on the two list viewports share dragSource, pressList
 * and insertionIndex, and OK validates the input before it writes the points.
 */
#include "frmEditTour.h"

#include "ui_frmEditTour.h"

#include "ListColumns.h"
#include "Settings.h"
#include "TextLimit.h"
#include "TourPictures.h"
#include "frmEditTime.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mTourData.h"
#include "mTourRules.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace {

// A new point's interval while the settings name none.
static_assert(SettingKeys::LastTourInterval.DefaultNumber() == kDefaultTourInterval);

// Marks drags that started in this dialog. The payload is the source list's object name, but the
// drop handlers decide by dragSource.
const QString kDragFormat = QStringLiteral("application/x-trevano-tour-row");
// These must match the object names the form gives the two lists, because listMouseEvent stores
// objectName() in dragSource and the drop handlers compare it with these.
const QString kLocations = QStringLiteral("lvwLocations");
const QString kSelected = QStringLiteral("lvwSelected");

// Column order of lvwSelected. ShowTourPoints fills the first three columns, and RecalcTourTimes
// writes ColTime.
enum SelectedColumn { ColMinutes, ColSite, ColLocation, ColTime };

} // namespace

frmEditTour::frmEditTour(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmEditTour>()) {
    ui->setupUi(this);
    LimitCodePointsOfForm(this);
    // Opens at a fixed offset from the top left of the parent's window. Without a parent it keeps
    // the default placement.
    if (parent)
        move(parent->window()->frameGeometry().topLeft() + QPoint(40, 48));
    // The insert marker stays hidden until a drag moves over lvwSelected.
    ui->picInsertPtr->setPixmap(TourPicture(TourPictureKey::InsertMarker, 17));
    ui->picInsertPtr->hide();
    ui->lblDragDrop->hide();
    // The interval that new points get, taken from the last one chosen in the interval dialog.
    defaultInterval =
        DefaultIntervalFromSetting(Settings::GetSetting(SettingKeys::LastTourInterval));

    QPushButton* moves[] = {ui->cmdMove_0, ui->cmdMove_1, ui->cmdMove_2, ui->cmdMove_3,
                            ui->cmdMove_4};
    // Each button passes its index from 0 to 4, which cmdMove_Click maps to add, remove, promote,
    // demote and remove all.
    for (int i = 0; i < 5; ++i)
        connect(moves[i], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
    connect(ui->cmdEditTime, &QPushButton::clicked, this, &frmEditTour::EditSelectedInterval);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmEditTour::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->imgCboSites, QOverload<int>::of(&QComboBox::activated), this,
            &frmEditTour::imgCboSites_Click);
    // Changing the start time recomputes the Time column straight away.
    connect(ui->dtpStartTime, &QTimeEdit::timeChanged, this, [this] { UpdateControls(); });
    connect(ui->lvwLocations, &QTreeWidget::itemDoubleClicked, this, [this] {
        AddLocation();
        UpdateControls();
    });
    connect(ui->lvwSelected, &QTreeWidget::itemDoubleClicked, this,
            &frmEditTour::EditSelectedInterval);
    connect(ui->lvwSelected, &QTreeWidget::itemSelectionChanged, this, &frmEditTour::EnableButtons);

    // Mouse and drag events arrive at the viewports, so the filters go there. Accepting drops on
    // both viewports lets rows move either way.
    for (QTreeWidget* list : {ui->lvwLocations, ui->lvwSelected}) {
        list->viewport()->installEventFilter(this);
        list->viewport()->setAcceptDrops(true);
    }
    // The list itself is filtered only for its Delete key.
    ui->lvwSelected->installEventFilter(this);
    // The columns exist before WidenForNames measures them.
    SetupLocationColumns();
    SetupTourPointColumns();
    WidenForNames();
}

frmEditTour::~frmEditTour() = default;

void frmEditTour::setListName(const QString& name) {
    listName = name;
    startingName = name;
}

void frmEditTour::setStartTime(const QTime& time) {
    // Seconds are dropped, and an invalid time becomes midnight.
    startTime = time.isValid() ? QTime(time.hour(), time.minute()) : QTime(0, 0);
}

void frmEditTour::Populate() {
    // Copies the values from the setters into the boxes.
    ui->txtName->setText(listName);
    ui->txtDesc->setText(listDesc);
    ui->txtTolerance->setText(QString::number(tolerance));
    ui->dtpStartTime->setTime(startTime);
    // Setting up the columns also clears both lists, so it must come before they are loaded. With
    // no site, the site ID passed is 0.
    SetupLocationColumns();
    SetupTourPointColumns();
    LoadSites();
    LoadSiteLocations(ui->imgCboSites->count() > 0 ? ui->imgCboSites->currentData().toLongLong()
                                                   : 0);
    FillTourPointsList();
    // Clears any drag source left from an earlier run of the dialog.
    dragSource.clear();
    UpdateControls();
}

void frmEditTour::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui->lvwLocations->setFocus();
    UpdateControls();
    // Widths are shared out only once the dialog has its shown size.
    SetColumnWidths();
}

void frmEditTour::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    SetColumnWidths();
}

void frmEditTour::SetupLocationColumns() {
    ui->lvwLocations->clear();
    ui->lvwLocations->setSortingEnabled(false);
    ui->lvwLocations->setHeaderLabels(
        {Translate(QStringLiteral("Location Name")), QStringLiteral("Desc")});
    SetColumnWidths();
}

void frmEditTour::SetupTourPointColumns() {
    ui->lvwSelected->clear();
    ui->lvwSelected->setSortingEnabled(false);
    ui->lvwSelected->setHeaderLabels(
        {Translate(QStringLiteral("Minutes")), Translate(QStringLiteral("Site")),
         Translate(QStringLiteral("Location")), Translate(QStringLiteral("Time"))});
    SetColumnWidths();
}

void frmEditTour::SetColumnWidths() {
    // The column-count checks skip a list whose headers are not yet set, since resizeEvent can
    // fire at any time.
    if (ui->lvwLocations->columnCount() == 2)
        ShareColumns(ui->lvwLocations, {60, 160}, {{0, true}});
    if (ui->lvwSelected->columnCount() == 4)
        ShareColumns(ui->lvwSelected, {15, 25, 40, 20}, {{ColSite, false}, {ColLocation, false}});
}

void frmEditTour::WidenForNames() {
    // Each list as wide as its columns need with whole names, beside its scroll bar.
    QHeaderView* selected = ui->lvwSelected->header();
    // The locations list needs room for whole names plus the description column's hint.
    const int locationsWidth =
        ListWidthFor(ui->lvwLocations, NameColumnWidth(ui->lvwLocations, true) +
                                           ui->lvwLocations->header()->sectionSizeHint(1));
    // The points list needs room for the minutes, two name columns (site and location) and the
    // time.
    const int selectedWidth =
        ListWidthFor(ui->lvwSelected, selected->sectionSizeHint(ColMinutes) +
                                          2 * NameColumnWidth(ui->lvwSelected, false) +
                                          selected->sectionSizeHint(ColTime));
    const int locationsLeast = ui->lvwLocations->minimumWidth();
    const int selectedLeast = ui->lvwSelected->minimumWidth();
    // The minimums are raised only while the layout computes its width hint, and then restored, so
    // the user can still shrink the dialog afterwards.
    ui->lvwLocations->setMinimumWidth(qMax(locationsLeast, locationsWidth));
    ui->lvwSelected->setMinimumWidth(qMax(selectedLeast, selectedWidth));
    const int wanted = layout()->sizeHint().width();
    ui->lvwLocations->setMinimumWidth(locationsLeast);
    ui->lvwSelected->setMinimumWidth(selectedLeast);
    // Where the screen has room.
    const QRect screen = this->screen()->availableGeometry();
    // The dialog never becomes narrower than it is now and never wider than the screen: current
    // 500, wanted 900 and screen 800 give 800.
    const int width = qMax(this->width(), qMin(wanted, screen.width()));
    resize(width, height());
    // Slides the dialog left to keep its right edge on screen, but not past the screen's left
    // edge.
    if (frameGeometry().right() > screen.right())
        move(qMax(screen.left(), screen.right() - frameGeometry().width()), y());
}

void frmEditTour::LoadSites() {
    ui->imgCboSites->clear();
    const QIcon icon = QIcon(QStringLiteral(":/pictures/location.png"));
    // The global LoadSites is called rather than this member. Each item's data is the site ID,
    // which Populate and imgCboSites_Click read back.
    for (const cSiteEntry& site : ::LoadSites(*gConn))
        ui->imgCboSites->addItem(icon, site.name, site.id);
    if (ui->imgCboSites->count() > 0)
        ui->imgCboSites->setCurrentIndex(0);
}

void frmEditTour::LoadSiteLocations(qint64 siteId) {
    ui->lvwLocations->clear();
    const QIcon icon = QIcon(QStringLiteral(":/pictures/location.png"));
    for (const cLocationEntry& location : ::LoadSiteLocations(*gConn, siteId)) {
        auto* item = new QTreeWidgetItem(ui->lvwLocations, {location.name, location.desc});
        // The button code travels into every point added from this row.
        item->setData(0, Qt::UserRole, location.buttonCode);
        item->setIcon(0, icon);
    }
    // AddLocation acts only on a row that is both current and selected.
    if (ui->lvwLocations->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = ui->lvwLocations->topLevelItem(0);
        ui->lvwLocations->setCurrentItem(first);
        ui->lvwLocations->scrollToItem(first);
    }
}

void frmEditTour::FillTourPointsList() {
    // Replaces the points with those stored for groupId, so setGroupID must be called before
    // Populate.
    points.Assign(LoadTourPoints(*gConn, groupId));
    ShowTourPoints(1); // the buttons that act on a point are ready at once
}

// The list shows the points as they stand; it is rebuilt after every change.
void frmEditTour::ShowTourPoints(int select) {
    // Selections and row items are lost on each rebuild, so select names the 1-based position to
    // restore.
    ui->lvwSelected->clear();
    const QIcon icon = QIcon(QStringLiteral(":/pictures/location.png"));
    for (const cTourPoint& p : points.Items()) {
        auto* item = new QTreeWidgetItem(
            ui->lvwSelected, {QString::number(p.minutes), p.siteName, p.locationName, QString()});
        item->setData(0, Qt::UserRole, p.buttonCode);
        item->setIcon(0, icon);
    }
    RecalcTourTimes();
    // A position of 0 or one past the end clears the selection, which disables the point buttons.
    SelectPoint(select);
}

void frmEditTour::RecalcTourTimes() {
    // Reads the start time from the box each time and drops the seconds, so startTime follows the
    // edit even before OK.
    startTime = ui->dtpStartTime->time();
    startTime = QTime(startTime.hour(), startTime.minute());
    const QVector<QTime> times = points.ExpectedTimes(startTime);
    // Bounded by both counts, so a mismatch between the times and the rows cannot index past
    // either.
    for (int i = 0; i < times.size() && i < ui->lvwSelected->topLevelItemCount(); ++i)
        ui->lvwSelected->topLevelItem(i)->setText(ColTime,
                                                  times.at(i).toString(QStringLiteral("HH:mm")));
}

void frmEditTour::UpdateControls() {
    EnableButtons();
    // Text that does not parse leaves the tolerance at 0. Otherwise the value is rounded to an int
    // by RoundHalfEven.
    double value = 0;
    // The box takes two characters: the value is small.
    tolerance = ParseTypedNumber(ui->txtTolerance->text(), &value)
                    ? static_cast<int>(RoundHalfEven(value))
                    : 0;
    RecalcTourTimes();
}

void frmEditTour::EnableButtons() {
    // The buttons that act on a point wait until a point is selected.
    const bool point = SelectedPoint() > 0;
    ui->cmdMove_1->setEnabled(point);
    ui->cmdMove_2->setEnabled(point);
    ui->cmdMove_3->setEnabled(point);
    ui->cmdEditTime->setEnabled(point);
    // Adding needs a location to exist, not a selected point. Remove-all (index 4) is not toggled
    // here.
    ui->cmdMove_0->setEnabled(ui->lvwLocations->topLevelItemCount() > 0);
}

int frmEditTour::SelectedPoint() const {
    const QList<QTreeWidgetItem*> selected = ui->lvwSelected->selectedItems();
    // Positions are 1-based, with 0 for none: the third row gives 3. This matches the positions
    // cTourPointList takes.
    return selected.isEmpty() ? 0 : ui->lvwSelected->indexOfTopLevelItem(selected.first()) + 1;
}

void frmEditTour::SelectPoint(int position) {
    // Positions outside 1 to count clear the selection rather than pick a row.
    if (position < 1 || position > ui->lvwSelected->topLevelItemCount()) {
        ui->lvwSelected->clearSelection();
        EnableButtons();
        return;
    }
    QTreeWidgetItem* item = ui->lvwSelected->topLevelItem(position - 1);
    ui->lvwSelected->setCurrentItem(item);
    item->setSelected(true);
    ui->lvwSelected->scrollToItem(item);
    EnableButtons();
}

void frmEditTour::cmdMove_Click(int index) {
    // Every action is followed by UpdateControls, which refreshes the buttons, tolerance and
    // times.
    switch (index) {
    case 0:
        AddLocation();
        break;
    case 1:
        RemoveLocation();
        break;
    case 2:
        PromoteLocation();
        break;
    case 3:
        DemoteLocation();
        break;
    case 4:
        RemoveAllLocations();
        break;
    default:
        break;
    }
    UpdateControls();
}

void frmEditTour::imgCboSites_Click(int index) {
    // The combo index is turned into the site ID stored as item data.
    LoadSiteLocations(ui->imgCboSites->itemData(index).toLongLong());
    UpdateControls();
}

void frmEditTour::AddLocation() {
    QTreeWidgetItem* location = ui->lvwLocations->currentItem();
    // An unselected current row, such as one just moved to by a previous add, is ignored.
    if (!location || !location->isSelected())
        return;
    cTourPoint point;
    point.minutes = defaultInterval;
    point.siteName = ui->imgCboSites->currentText();
    point.locationName = location->text(0);
    point.buttonCode = location->data(0, Qt::UserRole).toString();
    // insertionIndex is 0 except during a drop, since HideInsertMarker resets it. Add returns the
    // position to select.
    ShowTourPoints(points.Add(point, insertionIndex));
    UpdateControls();
    // Repeated adds walk through the site's locations.
    const int row = ui->lvwLocations->indexOfTopLevelItem(location);
    // On the last row, the current row stays where it is.
    if (row + 1 < ui->lvwLocations->topLevelItemCount())
        ui->lvwLocations->setCurrentItem(ui->lvwLocations->topLevelItem(row + 1));
}

void frmEditTour::RemoveLocation() {
    const int selected = SelectedPoint();
    // Remove returns the position to select next.
    if (selected > 0)
        ShowTourPoints(points.Remove(selected));
    UpdateControls();
}

void frmEditTour::RemoveAllLocations() {
    // Does not call UpdateControls itself; cmdMove_Click does.
    points.Clear();
    ShowTourPoints(0);
}

void frmEditTour::PromoteLocation() {
    const int selected = SelectedPoint();
    if (selected > 0)
        ShowTourPoints(points.Promote(selected));
}

void frmEditTour::DemoteLocation() {
    const int selected = SelectedPoint();
    if (selected > 0)
        ShowTourPoints(points.Demote(selected));
}

void frmEditTour::EditSelectedInterval() {
    const int selected = SelectedPoint();
    // Passes the point's current minutes, which EditTourPointTime keeps on cancel.
    if (selected > 0)
        EditTourPointTime(points.Item(selected).minutes);
}

void frmEditTour::EditTourPointTime(int minutes) {
    const int selected = SelectedPoint();
    if (selected < 1)
        return;
    // Even a cancelled dialog leaves the interval it showed as the next default.
    defaultInterval = minutes;
    // The dialog opens on the selected point's interval.
    frmEditTime dialog(this);
    dialog.setIntervalTime(points.Item(selected).minutes);
    dialog.exec();
    if (dialog.OK()) {
        defaultInterval = dialog.IntervalTime();
        // Only an accepted interval is saved to the settings.
        Settings::SaveInt(SettingKeys::LastTourInterval, defaultInterval);
    }
    // After a cancel this writes back the same minutes, because defaultInterval was set to them
    // above.
    points.SetMinutes(selected, defaultInterval);
    ShowTourPoints(selected);
    UpdateControls();
}

bool frmEditTour::ToleranceIsValid(double* value) const {
    // The range is inclusive at both ends. value is written even when it is out of range.
    return ParseTypedNumber(ui->txtTolerance->text(), value) && *value >= 0 &&
           *value <= kMaxTolerance;
}

void frmEditTour::cmdOK_Click() {
    const QString name = ui->txtName->text().trimmed();
    const auto refuseName = [this](const char* message) {
        gTranslator->IvMessageBox(QString::fromUtf8(message), QString(), IvBox::Warning, IvBox::Ok,
                                  0);
        ui->txtName->setFocus();
        ui->txtName->selectAll();
    };
    // An unchanged name passes even though it is in existingNames. The duplicate check runs before
    // the empty check.
    if (name != startingName && NameExists(name, existingNames)) {
        refuseName(TR_TEXT("That name is already used.  Please enter another name."));
        return;
    }
    if (name.isEmpty()) {
        refuseName(TR_TEXT("You must enter a name for this group"));
        return;
    }
    // Compares the locations' button codes in order, so the same location twice in a row is
    // refused.
    if (SequentialDuplicateExists(points.Codes())) {
        gTranslator->IvMessageBox(
            QStringLiteral("Cannot assign two sequential tour points with the same location"),
            QString(), IvBox::Warning, IvBox::Ok, 0);
        ui->lvwSelected->setFocus();
        return;
    }
    double toleranceValue = 0;
    if (!ToleranceIsValid(&toleranceValue)) {
        gTranslator->IvMessageBox(
            QStringLiteral("The tolerance value can only range from 0 to 59 minutes"), QString(),
            IvBox::Warning, IvBox::Ok, 0);
        ui->lvwSelected->setFocus();
        return;
    }
    // The total time is checked over the tolerance and every interval.
    if (!TourTimeIsValid(toleranceValue, points.Intervals())) {
        gTranslator->IvMessageBox(
            QStringLiteral("The total tour time can only range from 0 to 1439 minutes"), QString(),
            IvBox::Warning, IvBox::Ok, 0);
        ui->lvwSelected->setFocus();
        return;
    }
    try {
        // False means the tour row is gone. An AppError means the save failed.
        if (!SaveTourPoints(*gConn, groupId, points.Items())) {
            gTranslator->IvMessageBox(
                QStringLiteral("This tour no longer exists. Nothing was saved."), QString(),
                IvBox::Warning, IvBox::Ok, 0);
            reject(); // nothing more can be written under a tour that is gone
            return;
        }
    } catch (const AppError& e) {
        // The former points are back; the user can try again or cancel.
        HandleError(QStringLiteral("cmdOK_Click of Form frmEditTour"), e, true);
        return;
    }
    // The name and description change only after the points are saved, and the caller reads them
    // when OK() is true.
    listName = name;
    listDesc = ui->txtDesc->text().trimmed();
    setStartTime(ui->dtpStartTime->time());
    tolerance = static_cast<int>(RoundHalfEven(toleranceValue));
    ok = true;
    accept();
}

bool frmEditTour::eventFilter(QObject* watched, QEvent* event) {
    // Other keys return false and reach the list as usual.
    if (watched == ui->lvwSelected && event->type() == QEvent::KeyPress) {
        // Delete removes a point only while the list has the focus; in a text box it edits.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            // Delete is consumed even with no point selected.
            if (SelectedPoint() > 0)
                RemoveLocation();
            return true;
        }
        return false;
    }
    // Mouse tracking runs first. Drag events fall through to the per-list drag handler.
    if (watched == ui->lvwSelected->viewport())
        return listMouseEvent(ui->lvwSelected, event) || selectedDragEvent(event);
    if (watched == ui->lvwLocations->viewport())
        return listMouseEvent(ui->lvwLocations, event) || locationsDragEvent(event);
    return QDialog::eventFilter(watched, event);
}

// A press on a row makes that list the drag source; moving on with the button held drags
// the row.
bool frmEditTour::listMouseEvent(QTreeWidget* list, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Reset so that a press outside any row cannot resume an earlier press's drag.
        pressList = nullptr;
        if (list->itemAt(at)) {
            dragSource = list->objectName();
            pressList = list;
            pressPos = at;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressList != list || mouse->buttons() == Qt::NoButton)
            return false;
        // The drag starts only once the pointer has moved the platform's drag distance, measured
        // as a Manhattan length.
        if ((mouse->position().toPoint() - pressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Cleared before StartDrag, because exec runs until the drop ends.
            pressList = nullptr;
            StartDrag(list, pressPos);
        }
        return true; // the row pressed stays the one dragged
    }
    case QEvent::MouseButtonRelease:
        pressList = nullptr;
        return false;
    default:
        return false;
    }
}

void frmEditTour::StartDrag(QTreeWidget* list, const QPoint& at) {
    // The outline of a row the width of the list follows the pointer.
    const int height = fontMetrics().height();
    // lblDragDrop stays hidden; its geometry only sizes the outline pixmap to a row as wide as the
    // list.
    const QPoint topLeft = list->viewport()->mapTo(this, QPoint(0, at.y() - height / 2));
    ui->lblDragDrop->setGeometry(list->mapTo(this, QPoint(0, 0)).x(), topLeft.y(), list->width(),
                                 height);
    // A transparent pixmap with a dotted outline in the window text colour.
    QPixmap outline(ui->lblDragDrop->size());
    outline.fill(Qt::transparent);
    {
        QPainter p(&outline);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(outline.rect().adjusted(0, 0, -1, -1));
    }
    auto* mime = new QMimeData;
    mime->setData(kDragFormat, list->objectName().toUtf8());
    auto* drag = new QDrag(list);
    drag->setMimeData(mime);
    drag->setPixmap(outline);
    // The pointer stays at the pressed x, centred vertically on the outline.
    drag->setHotSpot(QPoint(at.x(), height / 2));
    // Blocks until the drop or cancel, then the marker is hidden whatever the outcome.
    drag->exec(Qt::MoveAction);
    HideInsertMarker();
}

void frmEditTour::DragOverSelected(const QPoint& at) {
    QTreeWidget* list = ui->lvwSelected;
    // Half the marker's height centres it on the insertion line.
    const int half = ui->picInsertPtr->height() / 2;
    const int count = list->topLevelItemCount();
    int y = 0;
    // Over a row, the point goes before that row: the row at index 2 gives insertionIndex 3, and
    // the marker sits at its top edge.
    if (QTreeWidgetItem* item = list->itemAt(at)) {
        y = list->visualItemRect(item).top();
        insertionIndex = list->indexOfTopLevelItem(item) + 1;
    } else if (count == 0) {
        // An empty list inserts at 1, with the marker at the top.
        insertionIndex = 1;
    } else {
        y = list->visualItemRect(list->topLevelItem(count - 1)).bottom() + 1;
        // Below the last of 3 rows gives 4, with the marker under that row.
        insertionIndex = count + 1;
    }
    const QPoint marker = list->viewport()->mapTo(this, QPoint(0, y - half));
    // The marker sits just left of the list.
    ui->picInsertPtr->move(list->mapTo(this, QPoint(0, 0)).x() - ui->picInsertPtr->width(),
                           marker.y());
    ui->picInsertPtr->show();
    ui->picInsertPtr->raise();
}

void frmEditTour::HideInsertMarker() {
    // Resetting to 0 keeps button adds from reusing a position left over from a drop.
    ui->picInsertPtr->hide();
    insertionIndex = 0;
}

bool frmEditTour::selectedDragEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Drags from outside this dialog are refused.
        if (!drag->mimeData()->hasFormat(kDragFormat)) {
            drag->ignore();
            return true;
        }
        DragOverSelected(drag->position().toPoint());
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        HideInsertMarker();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasFormat(kDragFormat)) {
            drop->ignore();
            return true;
        }
        // The position is recomputed from the drop point itself.
        DragOverSelected(drop->position().toPoint());
        // A location is added at insertionIndex, and AddLocation already calls UpdateControls.
        if (dragSource == kLocations && ui->lvwLocations->currentItem() &&
            ui->lvwLocations->currentItem()->isSelected()) {
            AddLocation();
        } else if (dragSource == kSelected && SelectedPoint() > 0) {
            // A point is moved from its selected position to insertionIndex, and the returned
            // position is selected.
            ShowTourPoints(points.MoveTourPoint(SelectedPoint(), insertionIndex));
            UpdateControls();
        }
        HideInsertMarker();
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool frmEditTour::locationsDragEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Only a tour point can be dropped here: it leaves the tour.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Only rows from lvwSelected are accepted here, so dragging a location onto its own list
        // does nothing.
        if (drag->mimeData()->hasFormat(kDragFormat) && dragSource == kSelected)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Dropping a point here removes it from the tour.
        if (drop->mimeData()->hasFormat(kDragFormat) && dragSource == kSelected &&
            SelectedPoint() > 0) {
            RemoveLocation();
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}
