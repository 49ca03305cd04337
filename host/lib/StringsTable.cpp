/*
 * Parses the text of a strings table, entries of the form "key" = "value"; with comments between
 * tokens, into a hash. parseStringsTable turns the bytes into text by their byte order mark, then
 * TableReader walks that text once with a single cursor, which its helpers share and advance. The
 * first syntax error ends the walk, and entries reach the caller's hash after the whole table has
 * parsed.
 */
#include "HostImpl.h"

#include <QStringDecoder>

namespace xthost {

namespace {

// Keeps a reference to the text, so the string must outlive the reader.
class TableReader {
public:
    explicit TableReader(const QString& text) : s_(text) {}

    bool read(QHash<QString, QString>* out, QString* error) {
        for (;;) {
            skipSpace();
            if (i_ >= s_.size()) return true;
            QString key, value;
            if (!quoted(&key)) return fail(error, QStringLiteral("expected a quoted key"));
            skipSpace();
            if (!take(u'=')) return fail(error, QStringLiteral("expected '='"));
            skipSpace();
            if (!quoted(&value)) return fail(error, QStringLiteral("expected a quoted value"));
            skipSpace();
            if (!take(u';')) return fail(error, QStringLiteral("expected ';'"));
            // A key repeated in the table keeps its last value.
            out->insert(key, value);
        }
    }

private:
    bool fail(QString* error, const QString& what) {
        if (error) *error = QStringLiteral("line %1: %2").arg(s_.left(i_).count(u'\n') + 1).arg(what);
        return false;
    }
    bool take(QChar c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void skipSpace() {
        while (i_ < s_.size()) {
            if (s_[i_].isSpace()) {
                ++i_;
            } else if (s_.mid(i_, 2) == QLatin1String("//")) {
                while (i_ < s_.size() && s_[i_] != u'\n') ++i_;
            } else if (s_.mid(i_, 2) == QLatin1String("/*")) {
                const qsizetype end = s_.indexOf(QLatin1String("*/"), i_ + 2);
                // An unterminated block comment swallows the rest of the text, and read() then
                // sees a normal end of input.
                i_ = end < 0 ? s_.size() : end + 2;
            } else {
                return;
            }
        }
    }
    bool quoted(QString* out) {
        if (!take(u'"')) return false;
        while (i_ < s_.size()) {
            const QChar c = s_[i_++];
            if (c == u'"') return true;
            if (c != u'\\') {
                out->append(c);
                continue;
            }
            if (i_ >= s_.size()) return false;
            const QChar e = s_[i_++];
            switch (e.unicode()) {
                case 'n':
                    out->append(u'\n');
                    break;
                case 't':
                    out->append(u'\t');
                    break;
                case 'r':
                    out->append(u'\r');
                    break;
                case 'u':
                case 'U': {
                    bool ok = false;
                    const uint code = s_.mid(i_, 4).toUInt(&ok, 16);
                    if (!ok || i_ + 4 > s_.size()) return false;
                    i_ += 4;
                    // Appends one UTF-16 unit; a character beyond U+FFFF takes two escapes, as in
                    // \UD83D\UDE00.
                    out->append(QChar(char16_t(code)));
                    break;
                }
                default:
                    out->append(e);
                    break;  // \" \\ and anything else as itself
            }
        }
        return false;
    }

    const QString& s_;
    qsizetype i_ = 0;
};

}  // namespace

bool parseStringsTable(const QByteArray& data, QHash<QString, QString>* out, QString* error) {
    QString text;
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decoder(data.mid(2));
    } else {
        text = QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data);
    }
    QHash<QString, QString> table;
    if (!TableReader(text).read(&table, error)) return false;
    // Merges into what *out already holds, replacing equal keys; a failed parse leaves it
    // untouched.
    out->insert(table);
    return true;
}

}  // namespace xthost
