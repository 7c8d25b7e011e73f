/*
 * Rewrites Jet SQL text for SQLite and supplies the functions that the rewritten text calls.
 * translateJet() cuts the statement into tokens; Translator first maps single tokens in place,
 * then renders them, turning chains of "&" into text concatenation, and adds a LIMIT at the end
 * when it took out a TOP. Calls such as IsNull or Mid come out under jet_ names, so
 * registerJetFunctions() must have run on the connection before such a statement is prepared
 * there. storedDateText() and jetText() fix the text form of dates and numbers for the SQL
 * functions, and date literals use the former too.
 */
#include "platform/JetSql.h"

#include "platform/DecimalText.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

#include <cmath>
#include <vector>

namespace platform {
namespace {

enum class Kind { Space, String, Date, Ident, Bracket, Number, Op };

// The text holds the source characters, quotes and brackets included, except for a Date, which
// holds the converted date without its "#" marks. Space tokens are kept, so joining the texts
// keeps the statement's layout.
struct Token {
    Kind kind;
    QString text;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() > 127; }
bool isIdentPart(QChar c) { return isIdentStart(c) || c.isDigit() || c == u'$'; }

// The branches go by the first character and each uses up at least one, so the loop ends. An
// unclosed string or bracket takes the rest of the text.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            out.push_back({Kind::Space, s.mid(start, i - start)});
        } else if (c == u'\'' || c == u'"') {
            ++i;
            while (i < n) {
                // A doubled quote is one quote within the string, so both characters are passed
                // over and 'it''s' stays a single token.
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            i = std::min(i + 1, n);
            out.push_back({Kind::String, s.mid(start, i - start)});
        } else if (c == u'#') {
            const int close = s.indexOf(u'#', i + 1);
            const QString inner = close > 0 ? s.mid(i + 1, close - i - 1) : QString();
            // A "#" opens a date only when the text up to the next "#" reads as one: #3/5/2024#
            // becomes 2024-03-05. Otherwise it is a plain operator and scanning goes on right
            // after it.
            if (close > 0 && !storedDateText(inner).isEmpty()) {
                out.push_back({Kind::Date, storedDateText(inner)});
                i = close + 1;
            } else {
                out.push_back({Kind::Op, QStringLiteral("#")});
                ++i;
            }
        } else if (c == u'[') {
            const int close = s.indexOf(u']', i + 1);
            i = close < 0 ? n : close + 1;
            out.push_back({Kind::Bracket, s.mid(start, i - start)});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == u'.')) ++i;
            // The exponent counts only with a digit in it, so "1e" is the number 1 followed by the
            // name e. The step of 2 passes the "e" and the sign or first digit.
            if (i < n && (s[i] == u'e' || s[i] == u'E') && i + 1 < n &&
                (s[i + 1].isDigit() || ((s[i + 1] == u'+' || s[i + 1] == u'-') && i + 2 < n &&
                                        s[i + 2].isDigit()))) {
                i += 2;
                while (i < n && s[i].isDigit()) ++i;
            }
            out.push_back({Kind::Number, s.mid(start, i - start)});
        } else if (isIdentStart(c)) {
            while (i < n && isIdentPart(s[i])) ++i;
            out.push_back({Kind::Ident, s.mid(start, i - start)});
        } else {
            static const QStringList twoChar = {"<>", "<=", ">=", "!=", "||", "=="};
            const QString two = s.mid(i, 2);
            if (twoChar.contains(two)) {
                out.push_back({Kind::Op, two});
                i += 2;
            } else {
                // "a--5" is a minus of a negative number here, but a comment to SQLite.
                const bool opensComment = !out.empty() && out.back().kind == Kind::Op &&
                                          ((out.back().text == "-" && c == u'-') ||
                                           (out.back().text == "/" && c == u'*'));
                if (opensComment) out.push_back({Kind::Space, " "});
                out.push_back({Kind::Op, QString(c)});
                ++i;
            }
        }
    }
    return out;
}

// Words that end an operand of "&": everything that is not a value or a name.
const QSet<QString>& keywords() {
    // All in lower case, as isKeyword() lowers the word before it looks. "left" and "right" are
    // here for joins; as function calls they have been renamed to jet_left and jet_right by the
    // time operands are measured.
    static const QSet<QString> k = {
        "select", "from",  "where",  "and",      "or",     "not",   "as",      "on",
        "by",     "order", "group",  "having",   "set",    "values", "like",   "between",
        "in",     "is",    "when",   "then",     "else",   "end",   "case",    "distinct",
        "into",   "join",  "inner",  "outer",    "union",  "all",   "asc",     "desc",
        "update", "delete", "insert", "top",     "exists", "collate", "escape", "left",
        "right",  "cross", "limit",  "natural",  "using",  "mod"};
    return k;
}

// Looked up only for a name followed by "(" and not preceded by ".", so a column called Date is
// left alone. UCase and LCase go to SQLite's own upper and lower; the other targets come from
// registerJetFunctions().
const QHash<QString, QString>& functionNames() {
    static const QHash<QString, QString> f = {
        {"isnull", "jet_isnull"}, {"iif", "jet_iif"},       {"right", "jet_right"},
        {"left", "jet_left"},     {"mid", "jet_mid"},       {"len", "jet_len"},
        {"year", "jet_year"},     {"month", "jet_month"},   {"day", "jet_day"},
        {"ucase", "upper"},       {"lcase", "lower"},       {"nz", "jet_nz"},
        {"val", "jet_val"},       {"cstr", "jet_str"},      {"str", "jet_str"},
        {"cint", "jet_cint"},     {"clng", "jet_cint"},     {"cdbl", "jet_cdbl"},
        {"csng", "jet_cdbl"},     {"ccur", "jet_cdbl"},     {"cdate", "jet_cdate"},
        {"int", "jet_int"},       {"fix", "jet_fix"},       {"round", "jet_round"},
        {"date", "jet_date"},     {"now", "jet_now"},       {"format", "jet_format"},
        {"instr", "jet_instr"},   {"sgn", "jet_sgn"},       {"cbool", "jet_cbool"}};
    return f;
}

bool isKeyword(const Token& t) {
    return t.kind == Kind::Ident && keywords().contains(t.text.toLower());
}

bool isValue(const Token& t) {
    return t.kind == Kind::String || t.kind == Kind::Date || t.kind == Kind::Number ||
           t.kind == Kind::Bracket || (t.kind == Kind::Ident && !isKeyword(t));
}

// "&" binds more loosely than these, so they are part of its operands: a & b + 1 joins a with the
// sum b + 1.
bool isArithmetic(const Token& t) {
    static const QSet<QString> ops = {"+", "-", "*", "/", "\\", "%", "^"};
    return t.kind == Kind::Op && ops.contains(t.text);
}

class Translator {
public:
    explicit Translator(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    // mapTokens() has to come first, because rendering relies on dates being strings and on Left()
    // being renamed. When a TOP was taken, the closing ";" goes so that LIMIT stays within the
    // statement: "Select Top 5 a From t;" then ends in "a From t LIMIT 5".
    QString run() {
        mapTokens();
        QString out = render(0, static_cast<int>(t_.size()));
        if (!limit_.isEmpty()) {
            out = out.trimmed();
            if (out.endsWith(u';')) out.chop(1);
            out += QStringLiteral(" LIMIT ") + limit_;
        }
        return out;
    }

private:
    // This and prevSolid() may step off the ends and return size() or -1. isOp() answers false for
    // such positions, but a direct use of t_ needs its own bounds check.
    int nextSolid(int i) const {
        while (i < size() && t_[i].kind == Kind::Space) ++i;
        return i;
    }
    int prevSolid(int i) const {
        while (i >= 0 && t_[i].kind == Kind::Space) --i;
        return i;
    }
    int size() const { return static_cast<int>(t_.size()); }
    bool isOp(int i, const char* op) const {
        return i >= 0 && i < size() && t_[i].kind == Kind::Op && t_[i].text == QLatin1String(op);
    }

    // Token-by-token rewrites that need no knowledge of expression structure.
    void mapTokens() {
        for (int i = 0; i < size(); ++i) {
            Token& tok = t_[i];
            if (tok.kind == Kind::String && tok.text.startsWith(u'"')) {
                // SQLite takes double quotes for names, so the literal changes to single quotes:
                // doubled inner quotes become one and each apostrophe is doubled. "it's" becomes
                // 'it''s'.
                QString inner = tok.text.mid(1, tok.text.size() - 2);
                inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                inner.replace(u'\'', QStringLiteral("''"));
                tok.text = u'\'' + inner + u'\'';
            } else if (tok.kind == Kind::Date) {
                // From here on a date counts as a text literal, which operandText() leaves without
                // jet_str().
                tok.kind = Kind::String;
                tok.text = u'\'' + tok.text + u'\'';
            } else if (tok.kind == Kind::Ident) {
                const QString lower = tok.text.toLower();
                const int next = nextSolid(i + 1);
                const bool call = isOp(next, "(");
                const bool qualified = isOp(prevSolid(i - 1), ".");
                // Jet's True is -1, the value that jet_isnull and jet_cbool also return, so
                // comparing their results with True works. After a "." or before a "(" the word is
                // a name and not the constant.
                if (!call && !qualified && (lower == "true" || lower == "false")) {
                    tok = {Kind::Number, lower == "true" ? "-1" : "0"};
                } else if (lower == "mod" && !call) {
                    tok = {Kind::Op, "%"};
                } else if (call && !qualified && functionNames().contains(lower)) {
                    tok.text = functionNames().value(lower);
                } else if (lower == "delete" && isOp(next, "*")) {
                    // SQLite does not accept the star in "Delete * From t". It becomes an empty
                    // Space token, which keeps the positions of the other tokens.
                    t_[next].text.clear();
                    t_[next].kind = Kind::Space;
                } else if (lower == "top" && limit_.isEmpty()) {
                    takeTop(i, next);
                }
            }
        }
    }

    // "Select [Distinct] Top n": SQLite says LIMIT n at the end instead.
    void takeTop(int topIndex, int numberIndex) {
        // The limit is taken only when a number follows and the words before are Select or Select
        // Distinct at the very start; otherwise the tokens stay as they are.
        if (numberIndex >= size() || t_[numberIndex].kind != Kind::Number) return;
        int before = prevSolid(topIndex - 1);
        if (before >= 0 && t_[before].text.compare("distinct", Qt::CaseInsensitive) == 0)
            before = prevSolid(before - 1);
        if (before < 0 || t_[before].text.compare("select", Qt::CaseInsensitive) != 0) return;
        if (prevSolid(before - 1) >= 0) return;  // only the statement's own first SELECT
        limit_ = t_[numberIndex].text;
        // Emptied and not erased, since mapTokens() is still walking the vector by index.
        t_[topIndex] = {Kind::Space, ""};
        t_[numberIndex] = {Kind::Space, ""};
    }

    // Returns the position of the ")" that closes the "(" at open, or the last token when there is
    // none, so the result alone does not prove a ")".
    int matchForward(int open) const {
        int depth = 0;
        for (int i = open; i < size(); ++i) {
            if (isOp(i, "(")) ++depth;
            if (isOp(i, ")") && --depth == 0) return i;
        }
        return size() - 1;
    }
    int matchBackward(int close, int floor) const {
        int depth = 0;
        for (int i = close; i >= floor; --i) {
            if (isOp(i, ")")) ++depth;
            if (isOp(i, "(") && --depth == 0) return i;
        }
        return floor;
    }

    // Last token of the operand that starts at or after `from`.
    int operandEnd(int from, int to) const {
        // Alternates between wanting a value and wanting an operator. The end moves only after a
        // value, so a trailing operator stays outside, and with no value at all the result is from
        // - 1. In a & b * 2 = c the right operand starts at b and ends at 2, because "=" is not
        // arithmetic.
        int pos = from;
        int end = from - 1;
        bool wantValue = true;
        while (true) {
            pos = nextSolid(pos);
            if (pos >= to) break;
            if (wantValue) {
                // A sign before a value is passed over and belongs to the operand, as in a & -1.
                if (isOp(pos, "+") || isOp(pos, "-")) {
                    ++pos;
                    continue;
                }
                if (isOp(pos, "(")) {
                    pos = matchForward(pos) + 1;
                } else if (isValue(t_[pos])) {
                    const int after = nextSolid(pos + 1);
                    // A name with "(" after it is a call and is taken up to its closing bracket;
                    // one with "." after it is taken together with the part behind the point.
                    if (t_[pos].kind == Kind::Ident && isOp(after, "(")) {
                        pos = matchForward(after) + 1;
                    } else if (isOp(after, ".")) {
                        pos = nextSolid(after + 1) + 1;
                    } else {
                        pos = pos + 1;
                    }
                } else {
                    break;
                }
                end = std::min(pos, to) - 1;
                wantValue = false;
            } else {
                if (!isArithmetic(t_[pos])) break;
                ++pos;
                wantValue = true;
            }
        }
        return end;
    }

    // First token of the operand that ends at or before `last`.
    int operandStart(int last, int floor) const {
        // The same walk backwards. floor is where the tokens not yet rendered begin, so those
        // already written out are not taken a second time.
        int pos = last;
        int start = last + 1;
        bool wantValue = true;
        while (true) {
            pos = prevSolid(pos);
            if (pos < floor) break;
            if (wantValue) {
                if (isOp(pos, ")")) {
                    const int open = matchBackward(pos, floor);
                    // A plain name before the "(" makes this a call, as in Mid(a, 2) & b, and
                    // joins the operand. A keyword such as "and" does not, so only the bracketed
                    // part is taken.
                    const int name = prevSolid(open - 1);
                    if (name >= floor && t_[name].kind == Kind::Ident && !isKeyword(t_[name]))
                        pos = name;
                    else
                        pos = open;
                } else if (isValue(t_[pos])) {
                    const int dot = prevSolid(pos - 1);
                    if (dot >= floor && isOp(dot, ".")) pos = prevSolid(dot - 1);
                } else {
                    break;
                }
                start = pos;
                --pos;
                wantValue = false;
            } else {
                if (!isArithmetic(t_[pos])) break;
                --pos;
                wantValue = true;
            }
        }
        return start;
    }

    // Position of the next "&" outside parentheses within [from, to), or -1.
    int nextAmpersand(int from, int to) const {
        // Those inside brackets are found later, when plain() passes the contents of the bracket
        // to render().
        int depth = 0;
        for (int i = from; i < to; ++i) {
            if (isOp(i, "(")) ++depth;
            else if (isOp(i, ")")) --depth;
            else if (depth == 0 && isOp(i, "&")) return i;
        }
        return -1;
    }

    // Copies tokens as they are, but sends the inside of brackets through render(). The two
    // functions thus call each other down to the innermost bracket, subqueries included.
    QString plain(int from, int to) {
        QString out;
        for (int i = from; i < to; ++i) {
            if (isOp(i, "(")) {
                const int close = std::min(matchForward(i), to - 1);
                out += u'(' + render(i + 1, close) + (isOp(close, ")") ? ")" : "");
                i = close;
            } else {
                out += t_[i].text;
            }
        }
        return out;
    }

    // Each round handles one whole chain: a & b & c becomes (jet_str(a) || jet_str(b) ||
    // jet_str(c)) COLLATE NOCASE. What stands before the first operand is written by plain(), and
    // pos then moves past the end of the chain.
    QString render(int from, int to) {
        QString out;
        int pos = from;
        while (true) {
            const int amp = nextAmpersand(pos, to);
            if (amp < 0) break;
            const int start = operandStart(amp - 1, pos);
            QStringList parts;
            parts << operandText(start, amp);
            int cursor = amp;
            int end = amp;
            while (cursor >= 0 && isOp(cursor, "&")) {
                // With no value after the "&", end equals cursor and the part is empty;
                // operandText() makes it '' and the scan still moves on.
                end = operandEnd(cursor + 1, to);
                parts << operandText(cursor + 1, end + 1);
                const int after = nextSolid(end + 1);
                cursor = (after < to && isOp(after, "&")) ? after : -1;
            }
            out += plain(pos, start);
            // In SQLite COLLATE binds tighter than ||, so the brackets are needed for it to cover
            // the whole chain and not just the last part. Comparisons with the result then ignore
            // the case of ASCII letters.
            out += u'(' + parts.join(QStringLiteral(" || ")) + QStringLiteral(") COLLATE NOCASE");
            pos = end + 1;
        }
        out += plain(pos, to);
        return out;
    }

    QString operandText(int from, int to) {
        const QString body = render(from, to).trimmed();
        const int first = nextSolid(from);
        if (first == prevSolid(to - 1) && first < size() && t_[first].kind == Kind::String)
            return body;  // a literal is text already
        if (body.isEmpty()) return QStringLiteral("''");
        // In SQLite a NULL operand makes the whole || NULL; jet_str turns it into "" so the other
        // parts survive. It also prints 2.0 as 2.
        return QStringLiteral("jet_str(") + body + u')';
    }

    std::vector<Token> t_;
    QString limit_;
};

// ---- functions registered on the connection ----

QString argText(sqlite3_value* v) {
    // The text is asked for before its length, so that the byte count is that of the UTF-8 form.
    // NULL has no text and gives a null QString.
    const unsigned char* p = sqlite3_value_text(v);
    return p ? QString::fromUtf8(reinterpret_cast<const char*>(p), sqlite3_value_bytes(v))
             : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    // The buffer dies with this function, so SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// Reads as much of a number as the text begins with, after dropping blanks: "12 kg" gives 12, "1
// 200" gives 1200 and "abc" gives 0.
double leadingNumber(const QString& text) {
    QString s = text;
    s.remove(u' ');
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto m = re.match(s);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

// NULL counts as 0 here, so functions that must give NULL for NULL test the type first.
double argNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return 0.0;
    default: return leadingNumber(argText(v));
    }
}

// Text is true when it is the word true in any case or begins with a number other than 0: "2x" is
// true, "yes" is false.
bool argTruth(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT: return sqlite3_value_double(v) != 0.0;
    default: {
        const QString s = argText(v).trimmed().toLower();
        return s == "true" || leadingNumber(s) != 0.0;
    }
    }
}

void fnStr(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); break;
    case SQLITE_INTEGER: resultText(ctx, QString::number(sqlite3_value_int64(a[0]))); break;
    case SQLITE_FLOAT: resultText(ctx, jetText(sqlite3_value_double(a[0]))); break;
    default: sqlite3_result_value(ctx, a[0]); break;
    }
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** a) {
    sqlite3_result_int(ctx, sqlite3_value_type(a[0]) == SQLITE_NULL ? -1 : 0);
}

// SQLite has worked out all three arguments before the call, so the branch not chosen is evaluated
// too.
void fnIif(sqlite3_context* ctx, int, sqlite3_value** a) {
    sqlite3_result_value(ctx, argTruth(a[0]) ? a[1] : a[2]);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) != SQLITE_NULL) sqlite3_result_value(ctx, a[0]);
    else if (argc > 1) sqlite3_result_value(ctx, a[1]);
    else sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// Runs f on the text of v, or gives NULL without calling f. Doubles go through jetText(), so Len
// of 2.0 counts the one character of "2".
template <typename F>
void withText(sqlite3_context* ctx, sqlite3_value* v, F f) {
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s;
    if (sqlite3_value_type(v) == SQLITE_FLOAT) s = jetText(sqlite3_value_double(v));
    else s = argText(v);
    f(s);
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** a) {
    // A negative count is raised to 0 and gives ""; fnLeft() does the same.
    const int n = static_cast<int>(argNumber(a[1]));
    withText(ctx, a[0], [&](const QString& s) { resultText(ctx, s.right(std::max(0, n))); });
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** a) {
    const int n = static_cast<int>(argNumber(a[1]));
    withText(ctx, a[0], [&](const QString& s) { resultText(ctx, s.left(std::max(0, n))); });
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    // Positions count from 1, so start 2 and length 3 on "abcde" become mid(1, 3), which is "bcd".
    // A length of -1 makes QString::mid take the rest.
    const int start = std::max(1, static_cast<int>(argNumber(a[1])));
    const int len = argc > 2 ? static_cast<int>(argNumber(a[2])) : -1;
    withText(ctx, a[0], [&](const QString& s) { resultText(ctx, s.mid(start - 1, len)); });
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
    withText(ctx, a[0], [&](const QString& s) { sqlite3_result_int(ctx, s.size()); });
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    int start = 1;
    sqlite3_value* hay = a[0];
    sqlite3_value* needle = a[1];
    // With three arguments the start position comes first and moves the two texts along by one.
    if (argc == 3) {
        start = std::max(1, static_cast<int>(argNumber(a[0])));
        hay = a[1];
        needle = a[2];
    }
    if (sqlite3_value_type(hay) == SQLITE_NULL || sqlite3_value_type(needle) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int at = argText(hay).indexOf(argText(needle), start - 1, Qt::CaseInsensitive);
    // No match is -1 from indexOf and so 0 here; a match at index 3 is reported as 4.
    sqlite3_result_int(ctx, at + 1);
}

QDate argDate(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return {};
    // storedDateText() returns "" or a text whose first ten characters are the date. Cutting there
    // drops the time, and "" yields an invalid date.
    const QString s = storedDateText(argText(v));
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

// Part is 0 for the year, 1 for the month and 2 for the day, as registerJetFunctions()
// instantiates it. A value that does not read as a date gives NULL.
template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** a) {
    const QDate d = argDate(a[0]);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** a) {
    const QString s = sqlite3_value_type(a[0]) == SQLITE_NULL ? QString() : storedDateText(argText(a[0]));
    if (s.isEmpty()) sqlite3_result_null(ctx);
    else resultText(ctx, s);
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**) {
    // The same form as storedDateText() gives, so comparing the texts compares the dates.
    resultText(ctx, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** a) {
    sqlite3_result_double(ctx, argNumber(a[0]));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, argNumber(a[0]));
}

void fnCInt(sqlite3_context* ctx, int, sqlite3_value** a) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2 and
    // 3.5 gives 4.
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) sqlite3_result_null(ctx);
    else sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(argNumber(a[0]))));
}

void fnCBool(sqlite3_context* ctx, int, sqlite3_value** a) {
    sqlite3_result_int(ctx, argTruth(a[0]) ? -1 : 0);
}

// Rounds down, so -2.5 gives -3, where fnFix() cuts towards zero and gives -2.
void fnInt(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, std::floor(argNumber(a[0])));
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, std::trunc(argNumber(a[0])));
}

void fnSgn(sqlite3_context* ctx, int, sqlite3_value** a) {
    const double x = argNumber(a[0]);
    sqlite3_result_int(ctx, x > 0 ? 1 : x < 0 ? -1 : 0);
}

// Half away from zero on the decimal value that is printed, so 2.675 rounds to 2.68.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int places = argc > 1 ? static_cast<int>(argNumber(a[1])) : 0;
    sqlite3_result_double(ctx, roundHalfAway(argNumber(a[0]), places));
}

// The date and fixed-decimal pictures of Format() that SQL text uses.
void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
        return;
    }
    const QString picture = argc > 1 ? argText(a[1]) : QString();
    // Numbers skip the date branch. Text that holds no date also ends up in the decimal branch and
    // is read by its leading number.
    const bool numeric = sqlite3_value_type(a[0]) == SQLITE_INTEGER ||
                         sqlite3_value_type(a[0]) == SQLITE_FLOAT;
    if (!numeric) {
        const QDate d = argDate(a[0]);
        if (d.isValid()) {
            QString qt = picture;
            // The order matters: months become Qt's MM first and only then does nn become mm, or
            // minutes would turn into months.
            qt.replace(QStringLiteral("mm"), QStringLiteral("MM")).replace(QStringLiteral("nn"), QStringLiteral("mm"));
            resultText(ctx, d.toString(qt.isEmpty() ? QStringLiteral("yyyy/MM/dd") : qt));
            return;
        }
    }
    // The picture only sets the number of decimals: "0.00" has two characters after the point, so
    // 3.5 gives "3.50". Without a point there are none.
    const int dot = picture.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : picture.size() - dot - 1;
    if (picture.isEmpty()) resultText(ctx, jetText(argNumber(a[0])));
    else resultText(ctx, QString::number(argNumber(a[0]), 'f', decimals));
}

}  // namespace

// Four digits in front mean year, month, day; four at the end mean month, day, year, so "3/5/2024"
// gives "2024-03-05". Its own output is accepted as input and comes back unchanged, so applying it
// twice does no harm. Unreadable text or a day that does not exist gives "".
QString storedDateText(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty()) return {};
    static const QRegularExpression ymd(
        QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression mdy(
        QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    int y = 0, m = 0, d = 0, hh = -1, mi = 0, ss = 0;
    QRegularExpressionMatch match = ymd.match(s);
    if (match.hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    } else if ((match = mdy.match(s)).hasMatch()) {
        m = match.captured(1).toInt();
        d = match.captured(2).toInt();
        y = match.captured(3).toInt();
    } else {
        return {};
    }
    if (!match.captured(4).isEmpty()) {
        hh = match.captured(4).toInt();
        mi = match.captured(5).toInt();
        ss = match.captured(6).toInt();
    }
    const QDate date(y, m, d);
    if (!date.isValid()) return {};
    QString out = date.toString(QStringLiteral("yyyy-MM-dd"));
    // A time of 00:00:00 is left off, so midnight and a bare date get the same text. An hour such
    // as 25 makes the whole text fail.
    if (hh > 0 || mi > 0 || ss > 0) {
        const QTime t(hh, mi, ss);
        if (!t.isValid()) return {};
        out += u' ' + t.toString(QStringLiteral("HH:mm:ss"));
    }
    return out;
}

QString jetText(double value) {
    // Whole values below 1e15 print without point or exponent, and the bound keeps the cast in
    // range. Others get 15 significant digits, which hides binary noise: 0.1 + 0.2 prints as 0.3.
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

QString translateJet(const QString& jetSql) {
    return Translator(tokenize(jetSql)).run();
}

// Needed for each connection, since SQLite keeps functions per connection. A function with an
// optional argument has one row for each argument count, because SQLite picks by name and count.
void registerJetFunctions(sqlite3* db) {
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const Fn fns[] = {
        {"jet_str", 1, fnStr, true},         {"jet_isnull", 1, fnIsNull, true},
        {"jet_iif", 3, fnIif, true},         {"jet_nz", 1, fnNz, true},
        {"jet_nz", 2, fnNz, true},           {"jet_right", 2, fnRight, true},
        {"jet_left", 2, fnLeft, true},       {"jet_mid", 2, fnMid, true},
        {"jet_mid", 3, fnMid, true},         {"jet_len", 1, fnLen, true},
        {"jet_instr", 2, fnInstr, true},     {"jet_instr", 3, fnInstr, true},
        {"jet_year", 1, fnDatePart<0>, true}, {"jet_month", 1, fnDatePart<1>, true},
        {"jet_day", 1, fnDatePart<2>, true}, {"jet_cdate", 1, fnCDate, true},
        {"jet_date", 0, fnDate, false},      {"jet_now", 0, fnNow, false},
        {"jet_val", 1, fnVal, true},         {"jet_cdbl", 1, fnCDbl, true},
        {"jet_cint", 1, fnCInt, true},       {"jet_cbool", 1, fnCBool, true},
        {"jet_int", 1, fnInt, true},         {"jet_fix", 1, fnFix, true},
        {"jet_sgn", 1, fnSgn, true},         {"jet_round", 1, fnRound, true},
        {"jet_round", 2, fnRound, true},     {"jet_format", 1, fnFormat, true},
        {"jet_format", 2, fnFormat, true},
    };
    for (const Fn& f : fns) {
        // The deterministic flag lets SQLite reuse a result for the same arguments; jet_date and
        // jet_now go without it because the clock moves between calls.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    }
}

}  // namespace platform
