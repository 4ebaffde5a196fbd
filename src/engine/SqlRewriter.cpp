/*
 * Cuts a statement into tokens that joined again give the same text, replaces the text of the
 * table names the resolver knows, and joins them. Rewrite walks the tokens once, tracking per
 * parenthesis level whether a FROM list is open, and notes each replaced token by index. Replacing
 * changes a token's text but adds or removes no token, so those indexes stay valid for
 * DescribeShape. That step must come after the walk: it builds the rowid statement from the
 * replaced tokens, and then lets DescribeLike look at what follows the table.
 */
#include "engine/SqlRewriter.h"

#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

enum class TokenKind
{
    Space, // whitespace and comments
    Word,
    QuotedName, // "..." [..] `..`
    String,
    Other,
};

struct Token
{
    TokenKind Kind;
    std::string Text;
};

bool IsWordStart(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to UTF-8 sequences; counting them as letters keeps a name such as
    // Größe in one token.
    return std::isalpha(byte) || c == '_' || byte >= 0x80;
}

bool IsWordChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || c == '_' || c == '$' || byte >= 0x80;
}

// Each pass moves i forward and stores everything from start to i, so no character is lost. A
// quote or block comment left open runs to the end of the text.
std::vector<Token> Tokenize(const std::string& sql)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (i < n) {
        const std::size_t start = i;
        const char c = sql[i];
        TokenKind kind = TokenKind::Other;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) {
                ++i;
            }
            kind = TokenKind::Space;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // The newline itself is left for the next token, which is also Space, so the comment
            // stays ended when the text is joined again.
            while (i < n && sql[i] != '\n') {
                ++i;
            }
            kind = TokenKind::Space;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const auto close = sql.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
            kind = TokenKind::Space;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char closing = c == '[' ? ']' : c;
            ++i;
            while (i < n) {
                if (sql[i] == closing) {
                    // A doubled mark is part of the text, so 'it''s' is one token. Square brackets
                    // have no such doubling and end at the first ].
                    if (closing != ']' && i + 1 < n && sql[i + 1] == closing) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = c == '\'' ? TokenKind::String : TokenKind::QuotedName;
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(sql[i])) {
                ++i;
            }
            kind = TokenKind::Word;
        } else {
            // Anything else becomes a token of one character, so 12 gives two tokens. The later
            // checks rely on this when they compare with ".", "(", ")", "," and ";".
            ++i;
        }
        tokens.push_back({kind, sql.substr(start, i - start)});
    }
    return tokens;
}

std::string Upper(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// Gives the bare name for the resolver and for comparisons: "a""b" becomes a"b, while a plain word
// comes back as it is.
std::string Unquote(const Token& token)
{
    if (token.Kind != TokenKind::QuotedName || token.Text.size() < 2) {
        return token.Text;
    }
    const char quote = token.Text.front();
    std::string inner = token.Text.substr(1, token.Text.size() - 2);
    if (quote == '[') {
        return inner;
    }
    std::string name;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        name += inner[i];
        if (inner[i] == quote && i + 1 < inner.size() && inner[i + 1] == quote) {
            ++i;
        }
    }
    return name;
}

// Words that may follow a table reference and so are not its alias.
bool EndsTableReference(const std::string& upper)
{
    // NOT is listed for NOT INDEXED. A word missing here would pass for an alias, and the replaced
    // table would then not get the AS that keeps its original name.
    static const std::array<const char*, 25> kWords{
        "WHERE", "GROUP",   "ORDER", "LIMIT", "HAVING",    "WINDOW", "UNION",   "EXCEPT", "INTERSECT",
        "JOIN",  "LEFT",    "RIGHT", "FULL",  "INNER",     "CROSS",  "NATURAL", "OUTER",  "ON",
        "USING", "INDEXED", "NOT",   "AS",    "RETURNING", "OFFSET", "FROM"};
    for (const char* word : kWords) {
        if (upper == word) {
            return true;
        }
    }
    return false;
}

// Words that end a FROM list at its own level.
bool EndsFromList(const std::string& upper)
{
    // ON and USING are absent because the list goes on after them: in FROM a JOIN b ON a.x = b.x,
    // c the comma still introduces a table.
    return upper == "WHERE" || upper == "GROUP" || upper == "ORDER" || upper == "LIMIT" ||
           upper == "HAVING" || upper == "WINDOW" || upper == "UNION" || upper == "EXCEPT" ||
           upper == "INTERSECT" || upper == "SELECT" || upper == "VALUES";
}

std::size_t NextSignificant(const std::vector<Token>& tokens, std::size_t from)
{
    while (from < tokens.size() && tokens[from].Kind == TokenKind::Space) {
        ++from;
    }
    return from;
}

// What Rewrite remembers of a replaced reference. Alias is the bare name the statement uses for
// the table, and TopLevel means that it stands outside all parentheses.
struct Resolved
{
    std::size_t Token; // index of the replaced table token
    std::string Alias;
    SqlRewriter::Table Table;
    bool TopLevel;
};

std::string UnquoteString(const std::string& text)
{
    std::string value;
    // Starts after the opening quote and stops before the closing one; a doubled quote adds one
    // character, so 'it''s' gives it's.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        value += text[i];
        if (text[i] == '\'' && text[i + 1] == '\'') {
            ++i;
        }
    }
    return value;
}

// Recognises "WHERE [qualifier.]column LIKE 'text'" as all that follows the table reference.
void DescribeLike(const std::vector<Token>& tokens, const Resolved& table, SqlRewriter::Shape& shape)
{
    std::vector<const Token*> rest;
    for (std::size_t i = NextSignificant(tokens, table.Token + 1); i < tokens.size();
         i = NextSignificant(tokens, i + 1)) {
        rest.push_back(&tokens[i]);
    }
    // Closing semicolons would upset the token counts below. A string holding a semicolon is not
    // hit, since its token includes the quotes.
    while (!rest.empty() && rest.back()->Text == ";") {
        rest.pop_back();
    }
    const auto isName = [](const Token* token) {
        return token->Kind == TokenKind::Word || token->Kind == TokenKind::QuotedName;
    };
    const auto isWord = [](const Token* token, const char* word) {
        return token->Kind == TokenKind::Word && Upper(token->Text) == word;
    };
    std::size_t at = 0;
    if (at < rest.size() && isWord(rest[at], "AS")) {
        ++at;
    }
    // Any word but WHERE is taken here, even ORDER. That does no harm: in ORDER BY x the next
    // token is BY, not WHERE, and the function returns.
    if (at < rest.size() && isName(rest[at]) && !isWord(rest[at], "WHERE")) {
        ++at; // the alias
    }
    if (at >= rest.size() || !isWord(rest[at], "WHERE")) {
        return;
    }
    ++at;
    // The exact count proves that nothing else follows: name LIKE 'x' has 3 tokens and t.name LIKE
    // 'x' has 5. An ESCAPE clause also makes 5, but fails the test for the dot; NOT LIKE makes 4,
    // and a closing ORDER BY makes more.
    const std::size_t left = rest.size() - at;
    std::string column;
    if (left == 3 && isName(rest[at])) {
        column = Unquote(*rest[at]);
    } else if (left == 5 && isName(rest[at]) && rest[at + 1]->Text == "." && isName(rest[at + 2]) &&
               (Upper(Unquote(*rest[at])) == Upper(table.Alias) ||
                Upper(Unquote(*rest[at])) == Upper(table.Table.TableName))) {
        column = Unquote(*rest[at + 2]);
    } else {
        return;
    }
    // At least three tokens are left at this point, so the index cannot fall below zero. A pattern
    // given as a parameter or expression is not a String token and is turned down.
    if (!isWord(rest[rest.size() - 2], "LIKE") || rest.back()->Kind != TokenKind::String) {
        return;
    }
    shape.LikeColumn = column;
    shape.LikePattern = UnquoteString(rest.back()->Text);
}

// Recognises SELECT * FROM <table> [alias] [WHERE ...] [ORDER BY ...] and nothing fancier.
void DescribeShape(const std::vector<Token>& tokens, const std::vector<Resolved>& resolved,
                   SqlRewriter::Shape& shape)
{
    // Clears whatever the caller's Shape held, so an early return leaves SingleTable false and the
    // texts empty.
    shape = {};
    // Two replaced tables, or one inside a subquery, mean that a result row does not stand for one
    // row of a single table.
    if (resolved.size() != 1 || !resolved.front().TopLevel) {
        return;
    }
    std::vector<std::size_t> top; // significant tokens outside parentheses
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.Kind == TokenKind::Space) {
            continue;
        }
        if (token.Kind == TokenKind::Other && token.Text == "(") {
            ++depth;
            continue;
        }
        if (token.Kind == TokenKind::Other && token.Text == ")") {
            --depth;
            continue;
        }
        if (depth == 0) {
            top.push_back(i);
        }
    }
    // Gives an empty string past the end and for tokens that are not plain words, so a column
    // quoted as "group" is not mistaken for the keyword.
    const auto word = [&](std::size_t at) {
        return at < top.size() && tokens[top[at]].Kind == TokenKind::Word ? Upper(tokens[top[at]].Text)
                                                                          : std::string();
    };
    // The order of the tests matters: the size is checked before top[1] and top[3] are read. The
    // last test demands that the replaced table comes right after FROM.
    if (word(0) != "SELECT" || top.size() < 4 || tokens[top[1]].Text != "*" || word(2) != "FROM" ||
        top[3] != resolved.front().Token) {
        return;
    }
    bool afterFrom = true;
    for (std::size_t at = 4; at < top.size(); ++at) {
        const std::string upper = word(at);
        // Grouping, joins and compound selects give rows that no longer match one rowid each. Only
        // words outside parentheses are seen here, so a SELECT within a parenthesised condition
        // does not count.
        if (upper == "GROUP" || upper == "HAVING" || upper == "LIMIT" || upper == "OFFSET" ||
            upper == "UNION" || upper == "EXCEPT" || upper == "INTERSECT" || upper == "WINDOW" ||
            upper == "JOIN" || upper == "SELECT" || upper == "VALUES" || upper == "INDEXED") {
            return;
        }
        // From here on commas are allowed, as in ORDER BY a, b; before this point a comma would
        // bring in a second table.
        if (upper == "WHERE" || upper == "ORDER") {
            afterFrom = false;
        }
        // "ORDER BY 2" counts result columns, which the rowid-only statement does not have.
        if (!afterFrom && std::isdigit(static_cast<unsigned char>(tokens[top[at]].Text[0]))) {
            return;
        }
        if (afterFrom && tokens[top[at]].Text == ",") {
            return;
        }
    }
    // With Topic mapped to table Topic in schema s1, SELECT * FROM Topic becomes SELECT
    // "Topic".rowid FROM "s1"."Topic" AS "Topic". The alias in front of rowid ties it to this
    // table, and the conditions and order carry over unchanged.
    std::string keyset;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        keyset += i == top[1] ? QuoteIdentifier(resolved.front().Alias) + ".rowid" : tokens[i].Text;
    }
    shape.SingleTable = true;
    shape.KeysetSql = std::move(keyset);
    shape.Source = resolved.front().Table;
    // Fills in the LIKE fields only on an exact match; otherwise they stay empty and the rest of
    // the shape still holds.
    DescribeLike(tokens, resolved.front(), shape);
}

} // namespace

// With Topic mapped to schema s1, FROM Topic t becomes FROM "s1"."Topic" t, and without the t it
// becomes FROM "s1"."Topic" AS "Topic". Later mentions of Topic then still name the table.
std::string SqlRewriter::Rewrite(const std::string& sql, const Resolver& resolve, Shape* shape)
{
    std::vector<Resolved> resolved;
    std::vector<Token> tokens = Tokenize(sql);
    // One flag per parenthesis depth: is a FROM list open at that level?
    std::vector<bool> inFrom{false};
    bool expectTable = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.Kind == TokenKind::Space || token.Kind == TokenKind::String) {
            continue;
        }
        if (token.Kind == TokenKind::Other) {
            if (token.Text == "(") {
                // A parenthesis opens its own level, so the commas in f(a, b) or USING (x, y)
                // introduce no tables. The outer level keeps its flag: in FROM (SELECT 1) x, t the
                // comma after x still leads to t.
                inFrom.push_back(false);
                expectTable = false;
            } else if (token.Text == ")") {
                // A surplus closing parenthesis must not remove the last level, because
                // inFrom.back() needs one.
                if (inFrom.size() > 1) {
                    inFrom.pop_back();
                }
                expectTable = false;
            } else if (token.Text == "," && inFrom.back()) {
                expectTable = true;
            } else {
                expectTable = false;
            }
            continue;
        }
        const std::string upper = token.Kind == TokenKind::Word ? Upper(token.Text) : std::string();
        if (token.Kind == TokenKind::Word && (upper == "FROM" || upper == "JOIN")) {
            inFrom.back() = true;
            expectTable = true;
            continue;
        }
        if (token.Kind == TokenKind::Word && EndsFromList(upper)) {
            inFrom.back() = false;
            expectTable = false;
            continue;
        }
        if (!expectTable) {
            continue;
        }
        expectTable = false;
        const std::size_t next = NextSignificant(tokens, i + 1);
        // A dot means that the name is already a schema, and an opening parenthesis means a
        // table-valued function; neither is a table file's name.
        const bool qualified = next < tokens.size() && (tokens[next].Text == "." || tokens[next].Text == "(");
        if (qualified) {
            continue;
        }
        const std::optional<Table> table = resolve(Unquote(token));
        if (!table) {
            continue;
        }
        bool hasAlias = false;
        if (next < tokens.size()) {
            const Token& following = tokens[next];
            // AS is tested first because EndsTableReference lists it too. A quoted name directly
            // after the table can only be its alias, whatever word it holds.
            hasAlias = following.Kind == TokenKind::QuotedName ||
                       (following.Kind == TokenKind::Word &&
                        (Upper(following.Text) == "AS" || !EndsTableReference(Upper(following.Text))));
        }
        std::string alias = Unquote(token);
        if (hasAlias) {
            std::size_t at = next;
            if (tokens[at].Kind == TokenKind::Word && Upper(tokens[at].Text) == "AS") {
                at = NextSignificant(tokens, at + 1);
            }
            alias = at < tokens.size() ? Unquote(tokens[at]) : alias;
        }
        // The walk only looks ahead, never back, so the longer text put into this token does not
        // disturb the checks on later ones.
        std::string replacement = QuoteIdentifier(table->Schema) + "." + QuoteIdentifier(table->TableName);
        if (!hasAlias) {
            replacement += " AS " + QuoteIdentifier(alias);
        }
        resolved.push_back({i, alias, *table, inFrom.size() == 1});
        token.Text = replacement;
    }
    if (shape) {
        DescribeShape(tokens, resolved, *shape);
    }
    std::string rewritten;
    for (const Token& token : tokens) {
        rewritten += token.Text;
    }
    return rewritten;
}

} // namespace engine
