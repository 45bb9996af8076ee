/*
 * Gathers what the setup dialogs share about groups and buttons: per-kind texts and picture paths,
 * the typed-name check, button IDs from reader packets and from typed text, and the reads and
 * writes of tblButtons. The database functions take the connection as a parameter and keep no
 * state of their own. cButtonIdListener keeps the known codes and the last ID read between calls
 * to Poll.
 */
#include "mButtons.h"

#include "Database.h"
#include "Translator.h"
#include "cInBuffer.h"
#include "mGroupTypes.h"
#include "mPacket.h"
#include "mTourRules.h"

#include <QRegularExpression>

cGroupKind GroupKind(int itemType) {
    switch (itemType) {
    case GroupTypeSite:
        return {QStringLiteral(TR_TEXT("Edit Site")), QStringLiteral("locations"),
                QStringLiteral("location"), QStringLiteral(TR_TEXT("Add New Location")),
                QStringLiteral(TR_TEXT("This site no longer exists. Nothing was saved."))};
    case GroupTypeEventBook:
        return {QStringLiteral(TR_TEXT("Edit Event Book")), QStringLiteral("events"),
                QStringLiteral("event"), QStringLiteral(TR_TEXT("Add New Event")),
                QStringLiteral(TR_TEXT("This event book no longer exists. Nothing was saved."))};
    // Any type other than site or event book, negative ones included, gets the user group's texts.
    default:
        return {QStringLiteral(TR_TEXT("Edit User Group")), QStringLiteral("users"),
                QStringLiteral("user"), QStringLiteral(TR_TEXT("Add New User")),
                QStringLiteral(TR_TEXT("This user group no longer exists. Nothing was saved."))};
    }
}

QString BigPicture(const QString& key) {
    // For example, "users" gives ":/pictures/big/users.png".
    return QStringLiteral(":/pictures/big/%1.png").arg(key);
}

QString RowIcon(const QString& key) {
    return QStringLiteral(":/pictures/%1.png").arg(key);
}

NameCheck CheckName(const QString& typed, const QStringList& existingNames,
                    const std::optional<QString>& startingName) {
    const QString name = typed.trimmed();
    // Example: typed " North Gate " with the starting name "North Gate" trims to the starting
    // name, so the used test is skipped even though existingNames holds it, and the name is
    // Accepted.
    const bool unchanged = startingName && name == *startingName;
    if (!unchanged && NameExists(name, existingNames))
        return NameCheck::Used;
    if (name.isEmpty())
        return NameCheck::Empty;
    return NameCheck::Accepted;
}

QString NormalizeButtonId(const QString& typed) {
    // For example, " 12ab3f " becomes "12AB3F", which IsValidButtonID accepts.
    return typed.trimmed().toUpper();
}

bool IsValidButtonID(const QString& id) {
    // Anchored, so "12AB3F0" fails; lower-case digits fail too, so the text must be normalized
    // first.
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-F]{6}$"));
    return sixHexDigits.match(id).hasMatch();
}

QString ButtonIdFromPacket(const QByteArray& frame) {
    // The size is checked before any at(), so no offset below reads past the end of the frame.
    if (frame.size() < Frame::kDataOffset + 5)
        return QString();
    const int n = quint8(frame.at(Frame::kLengthOffset));
    if (n < 5 || quint8(frame.at(Frame::kDataOffset)) != kButtonIdPacket)
        return QString();
    const auto byte = [&](int offset) { return quint8(frame.at(offset)); };
    // Data byte 4 comes first and data byte 2 last, so the byte stored first ends the text.
    return Hex00(byte(Frame::kDataOffset + 4)) + Hex00(byte(Frame::kDataOffset + 3)) +
           Hex00(byte(Frame::kDataOffset + 2));
}

bool cButtonIdListener::IsNewButtonCode(const QString& code) const {
    // Case counts: "12ab3f" is new even when "12AB3F" is stored, so codes are compared after
    // NormalizeButtonId.
    return !known.contains(code, Qt::CaseSensitive);
}

cButtonIdListener::Reading cButtonIdListener::Poll(cInBuffer& buffer) {
    Reading reading;
    QByteArray frame;
    if (buffer.GetPacket(frame)) {
        reading.id = ButtonIdFromPacket(frame);
        if (!reading.id.isEmpty()) {
            reading.read = true;
            // lastId outlives each call, so again compares with the previous good reading; a frame
            // that gives no ID leaves lastId as it was.
            reading.again = reading.id == lastId;
            lastId = reading.id;
        }
    }
    // Emptied whether or not a frame was taken, so leftover bytes never make a second reading.
    buffer.Clear();
    return reading;
}

QVector<cButtonRow> ReadGroupButtons(DbConnection& db, qint64 groupId) {
    QVector<cButtonRow> rows;
    DbCursor cursor(db,
                    QStringLiteral("SELECT ID, tButtonCode, tButtonName, tButtonDesc "
                                   "FROM tblButtons WHERE lParentID = ? ORDER BY ID"),
                    {groupId});
    while (cursor.Next())
        rows.append({cursor.integer(QStringLiteral("ID")),
                     cursor.text(QStringLiteral("tButtonCode")),
                     cursor.text(QStringLiteral("tButtonName")),
                     cursor.text(QStringLiteral("tButtonDesc"))});
    return rows;
}

QStringList ReadButtonCodes(DbConnection& db) {
    QStringList codes;
    DbCursor cursor(db, QStringLiteral("SELECT tButtonCode FROM tblButtons"));
    while (cursor.Next())
        codes.append(cursor.text(QStringLiteral("tButtonCode")));
    return codes;
}

std::optional<qint64> SaveNewButtonRow(DbConnection& db, qint64 groupId, const QString& code,
                                       const QString& name, const QString& desc) {
    DbTransaction transaction(db);
    // The group is checked inside the same transaction as the insert, so a group deleted between
    // the check and the write gets no row.
    if (db.Query(QStringLiteral("SELECT ID FROM tblListItems WHERE ID = ?"), {groupId}).isEmpty())
        return std::nullopt;
    const qint64 id = db.Insert(QStringLiteral("INSERT INTO tblButtons "
                                               "(lParentID, tButtonName, tButtonDesc, tButtonCode) "
                                               "VALUES (?, ?, ?, ?)"),
                                {groupId, name, desc, code});
    // Reached only after the insert; a throwing insert skips the commit.
    transaction.Commit();
    return id;
}

void UpdateButtonRow(DbConnection& db, qint64 buttonId, const QString& name, const QString& desc) {
    // Works by ID alone: a row deleted meanwhile matches nothing, and the statement changes no
    // row.
    db.Execute(
        QStringLiteral("UPDATE tblButtons SET tButtonName = ?, tButtonDesc = ? WHERE ID = ?"),
        {name, desc, buttonId});
}

void DeleteButtonRow(DbConnection& db, qint64 buttonId) {
    db.Execute(QStringLiteral("DELETE FROM tblButtons WHERE ID = ?"), {buttonId});
}

// Writes the group's own row, which the group editor leaves to its caller.
void UpdateGroupRow(DbConnection& db, qint64 groupId, const QString& name, const QString& desc) {
    db.Execute(QStringLiteral("UPDATE tblListItems SET tName = ?, tDesc = ? WHERE ID = ?"),
               {name, desc, groupId});
}
