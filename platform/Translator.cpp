/*
 * Reads a tab-separated UTF-8 dictionary and serves its texts. The file's first line must begin
 * with a fixed marker. "@lang" rows describe the languages, and each other row maps an English key
 * to one translation per language. The languages keep their order of appearance as column indices.
 * Open must run after `language` and FileName are set, because it picks the column that Translate,
 * HasTranslation and ShownIso read. DictionaryQtTranslator asks the Translator first, then a Qt
 * catalog that it reloads only when the shown ISO code changes.
 */
#include "Translator.h"

#include "AppError.h"

#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// A backslash before t, n or r becomes a tab, newline or carriage return, and before any other
// character yields that character alone. For example, "a\\tb" gives "a", a tab and "b". A
// backslash in the last position has no next character, so it is copied as it is.
QString unescape(const QString& cell) {
    QString out;
    out.reserve(cell.size());
    for (int i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c == QLatin1Char('\\') && i + 1 < cell.size()) {
            const QChar next = cell.at(++i);
            if (next == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else if (next == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (next == QLatin1Char('r'))
                out += QLatin1Char('\r');
            else
                out += next;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void Translator::readFile() {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(AppError::FileNotFound,
                       QStringLiteral("Dictionary not found: %1").arg(FileName));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Both throws come before the clears below, so a failed read keeps whatever the previous
    // successful read loaded.
    if (lines.isEmpty() || !lines.first().trimmed().startsWith(QLatin1String("#QX7-MLD 1")))
        throw AppError(AppError::InvalidValue,
                       QStringLiteral("Not a dictionary: %1").arg(FileName));
    fileLanguages.clear();
    texts.clear();
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // An "@lang" row needs the number, ISO code, English name and native name; shorter rows
        // are skipped. The i-th accepted row becomes column i of every text row.
        if (cells.first() == QLatin1String("@lang")) {
            if (cells.size() < 5)
                continue;
            Language l;
            l.number = cells.at(1).toInt();
            l.iso = cells.at(2);
            l.englishName = cells.at(3);
            l.nativeName = cells.at(4);
            fileLanguages.append(l);
            continue;
        }
        // Cells after the key follow the "@lang" order, and empty cells stay as empty strings that
        // the lookups treat as missing. A repeated key replaces the earlier row.
        QStringList translations;
        for (int c = 1; c < cells.size(); ++c)
            translations << unescape(cells.at(c));
        texts.insert(unescape(cells.first()), translations);
    }
}

void Translator::Open() {
    // Resetting first means English is shown unless a column is found below, including after any
    // throw.
    column = -1;
    shownLanguage = 0;
    // For English, the file is read only to fill ChoosableLanguages, so a missing or invalid file
    // is ignored.
    if (language == 0 || language == 1) {
        try {
            readFile(); // only for the choice of languages; English needs no file
        } catch (const AppError&) {
        }
        return;
    }
    if (language == -1) {
        try {
            readFile();
        } catch (const AppError&) {
            return;
        }
        // Only the part before "_" is compared; "de_CH" matches a "de" row. The loop does not
        // break, so the last matching row wins, and no match leaves English.
        const QString system = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
        for (int i = 0; i < fileLanguages.size(); ++i)
            if (!system.isEmpty() &&
                fileLanguages.at(i).iso.section(QLatin1Char('_'), 0, 0) == system) {
                column = i;
                shownLanguage = fileLanguages.at(i).number;
            }
        return;
    }
    // For an explicit number, file errors reach the caller. A number absent from the file throws
    // with the column still -1.
    readFile();
    for (int i = 0; i < fileLanguages.size(); ++i)
        if (fileLanguages.at(i).number == language) {
            column = i;
            shownLanguage = language;
            return;
        }
    throw AppError(AppError::InvalidValue,
                   QStringLiteral("The dictionary has no language %1").arg(language));
}

QString Translator::EnglishName(int number) const {
    if (number == 0 || number == 1)
        return QStringLiteral("English");
    if (number == -1)
        return QStringLiteral("System default");
    for (const Language& l : fileLanguages)
        if (l.number == number)
            return l.englishName;
    return QStringLiteral("Language ") + QString::number(number);
}

QVector<Translator::Language> Translator::ChoosableLanguages() const {
    QVector<Language> list;
    list.append(
        Language{1, QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")});
    list += fileLanguages;
    return list;
}

// Falls back to `text` when English is shown, the key is absent, the row is shorter than the
// column or the cell is empty.
QString Translator::Translate(const QString& text) const {
    if (column < 0)
        return text;
    const auto it = texts.constFind(text);
    if (it == texts.constEnd() || column >= it->size() || it->at(column).isEmpty())
        return text;
    return it->at(column);
}

// Entry 0 is `text`, and entry i+1 belongs to language column i, independent of the shown column.
QStringList Translator::EveryLanguage(const QString& text) const {
    QStringList all{text};
    const auto it = texts.constFind(text);
    for (int i = 0; i < fileLanguages.size(); ++i)
        all << (it == texts.constEnd() || i >= it->size() || it->at(i).isEmpty() ? text
                                                                                 : it->at(i));
    return all;
}

bool Translator::HasTranslation(const QString& text) const {
    const auto it = texts.constFind(text);
    return column >= 0 && it != texts.constEnd() && column < it->size() &&
           !it->at(column).isEmpty();
}

// Only "%" followed by one or more digits and ":s" is replaced, and only if the index is within
// `values`; anything else is copied character by character. For example, "%1:s of %0:s" with
// {"3","5"} gives "5 of 3". Skipping past "s" keeps inserted values from being scanned again.
QString Translator::FormatStr(const QString& pattern, const QStringList& values) {
    QString out;
    out.reserve(pattern.size());
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('%')) {
            int j = i + 1;
            while (j < pattern.size() && pattern.at(j).isDigit())
                ++j;
            if (j > i + 1 && j + 1 < pattern.size() && pattern.at(j) == QLatin1Char(':') &&
                pattern.at(j + 1) == QLatin1Char('s')) {
                const int index = pattern.mid(i + 1, j - i - 1).toInt();
                if (index < values.size()) {
                    out += values.at(index);
                    i = j + 1;
                    continue;
                }
            }
        }
        out += pattern.at(i);
    }
    return out;
}

DictionaryQtTranslator::DictionaryQtTranslator(const Translator& dictionary, QObject* parent)
    : QTranslator(parent), translator(dictionary) {}

DictionaryQtTranslator::~DictionaryQtTranslator() = default;

// The load result is cached per ISO code, so the catalog is reloaded only when the language
// changes. An empty code (English) loads nothing.
const QTranslator* DictionaryQtTranslator::qtOwn() const {
    const QString iso = translator.ShownIso();
    if (iso != qtIso) {
        qtIso = iso;
        // A missing file leaves Qt's texts English.
        qtLoaded =
            !iso.isEmpty() && qtTexts.load(QStringLiteral("qtbase_") + iso,
                                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    return qtLoaded ? &qtTexts : nullptr;
}

// The dictionary ignores context and disambiguation. A hit is recognised only by a changed text,
// so a translation equal to the English text falls through to Qt's catalog. The empty result tells
// Qt that no translator has the text.
QString DictionaryQtTranslator::translate(const char* context, const char* sourceText,
                                          const char* disambiguation, int n) const {
    const QString source = QString::fromUtf8(sourceText);
    const QString translated = translator.Translate(source);
    if (translated != source)
        return translated;
    const QTranslator* qt = qtOwn();
    return qt ? qt->translate(context, sourceText, disambiguation, n) : QString();
}
