/*
 * Reads a drawing file of one of two text forms completely into memory, then hands out its records
 * one at a time. openData() runs SfcParser, which reads the header and then either passes the rest
 * to P21Parser or walks the SXF blocks itself. A block's keyword picks the function that fills a
 * record from its parameters through FieldReader. Features are pooled and belong to the assembly
 * block that follows them, so an assembly is a range of the feature list. The read methods need a
 * successful open, and readNextFeature() serves the assembly last returned by readAssembly().
 */
#include "exchange/sxf/lib/Reader.h"

#include "exchange/sxf/lib/P21Parser.h"
#include "exchange/sxf/lib/RecordFields.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace sxf {

namespace {

using fields::Code;
using fields::Name;

// A parameter of a block without its quote marks. The text is a view into the file's data and
// lives no longer than that data.
struct Param {
    std::string_view text;
    // True for \'text\', false for a plain quoted '5'. take() refuses a mismatch, so a number
    // written as a string is a fault, not a conversion.
    bool isText;
};

// The whole text must be the number: "12" gives 12, while "12x", " 12", "+12" and an empty text
// fail. After "12x" value already holds 12, so it means something only when the result is true.
bool parseInt(std::string_view text, int& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// from_chars also takes spellings such as "inf" and "nan", so a text that parses completely must
// still pass isWritableReal().
bool parseReal(std::string_view text, double& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           sfc::isWritableReal(value);
}

// The items of a list parameter "(a,b,c)"; "()" has none.
bool listItems(std::string_view text, std::vector<std::string_view>& items)
{
    items.clear();
    // The size is tested first because front() and back() need a character and size() - 2 would
    // wrap around for a shorter text.
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    text = text.substr(1, text.size() - 2);
    if (text.empty())
        return true;
    // Items are views and are not trimmed. "(1,,2)" gives "1", an empty item and "2"; the number
    // parsers then refuse the empty one.
    for (;;) {
        const auto comma = text.find(',');
        items.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

// Fills a record from the parameters of its block and keeps the first fault.
class FieldReader {
public:
    explicit FieldReader(const std::vector<Param>& params) : m_params(params) {}

    // To be called after the last field, since only then does a parameter that nobody took show
    // up: with 5 given and 3 taken the message says "5 given, 3 expected". Too few parameters are
    // noticed earlier, in take().
    std::optional<std::string> finish()
    {
        if (!m_fault && m_next != m_params.size())
            m_fault = "wrong parameter count: " + std::to_string(m_params.size()) + " given, " +
                      std::to_string(m_next) + " expected";
        return m_fault;
    }

    // A colour, line type or width code of 0 that was let pass: only members of
    // a composite curve may have one, and which assembly a feature belongs to
    // is known only once the assembly's own block has been read.
    const std::optional<std::string>& styleZero() const { return m_styleZero; }

    // A 0 in a colour, line type or width code is not a fault here but is remembered in
    // m_styleZero, and the value stays 0. store() decides by the kind of record whether it may
    // stand, and readNextFeature() later replaces it with the curve's code.
    void integer(int& value, Code code)
    {
        const Param* param = take(false);
        if (!param)
            return;
        if (!parseInt(param->text, value)) {
            setFault(where() + "is not an integer");
        } else if (value == 0 &&
                   (code == Code::Colour || code == Code::LineType || code == Code::LineWidth)) {
            if (!m_styleZero)
                m_styleZero = sfc::rangeMessage(value, code) +
                              "; only members of a composite curve take the curve's code";
        } else if (!sfc::inRange(value, code)) {
            setFault(sfc::rangeMessage(value, code));
        }
    }
    void length(double& value) { real(value); }
    void real(double& value)
    {
        const Param* param = take(false);
        if (param && !parseReal(param->text, value))
            setFault(where() + "is not a finite number below 1e15 in size");
    }
    void text(char (&field)[SXFTextFieldSize], Name name)
    {
        const Param* param = take(true);
        if (!param)
            return;
        // The tokenizer has refused longer texts and NUL bytes.
        std::memcpy(field, param->text.data(), param->text.size());
        // readString() keeps a text shorter than SXFTextFieldSize, so the terminator has room.
        // store() builds strings from such fields and depends on it being there.
        field[param->text.size()] = '\0';
        if (name == Name::PredefinedColour && !sfc::isPredefinedColourName(param->text))
            setFault("\"" + std::string(param->text) + "\" is not a predefined colour");
    }
    // Takes three parameters in order: the count, the x list and the y list. Both lists must have
    // exactly count values. A negative count is refused before the cast, which would turn it into
    // a huge size.
    void points(int& count, std::vector<double>& xs, std::vector<double>& ys)
    {
        integer(count, Code::Plain);
        reals(xs);
        reals(ys);
        if (!m_fault &&
            (count < 0 || std::size_t(count) != xs.size() || std::size_t(count) != ys.size()))
            setFault("point_count " + std::to_string(count) + " differs from the " +
                     std::to_string(xs.size()) + " x and " + std::to_string(ys.size()) +
                     " y values");
    }
    void pitches(int& segment, double (&pitch)[8])
    {
        integer(segment, Code::Plain);
        std::vector<double> values;
        reals(values);
        if (m_fault)
            return;
        // The range is checked before the copy because pitch has 8 places. A segment of 3 needs a
        // list of exactly 3 values; the places after them are not written.
        if (segment < sfc::minPitches || segment > sfc::maxPitches)
            setFault("segment " + std::to_string(segment) + " out of range (2 to 8)");
        else if (std::size_t(segment) != values.size())
            setFault("segment " + std::to_string(segment) + " differs from the " +
                     std::to_string(values.size()) + " pitches");
        else
            std::copy(values.begin(), values.end(), pitch);
    }
    // line_count says how many list parameters follow, one per hatch family. It is checked against
    // maxHatchFamilies before the loop because i indexes the arrays of the record.
    void hatching(Fill_area_style_hatching_StructDF& r)
    {
        integer(r.line_count, Code::Plain);
        if (m_fault)
            return;
        if (r.line_count < 1 || r.line_count > sfc::maxHatchFamilies) {
            setFault("line_count " + std::to_string(r.line_count) + " out of range (1 to 4)");
            return;
        }
        for (int i = 0; i < r.line_count && !m_fault; ++i) {
            const Param* param = take(false);
            if (!param)
                return;
            if (!listItems(param->text, m_items) || m_items.size() != 7) {
                setFault(where() + "is not a hatch family of seven values");
                return;
            }
            // The seven items are three codes and then four reals: "(3,1,2,0,0,5,45)" gives colour
            // 3, type 1, width 2, start 0,0, spacing 5 and angle 45. Unlike integer(), this does
            // not put off a code of 0; it goes to inRange() like any other value.
            const std::pair<int*, Code> codes[] = {{&r.line_colors[i], Code::Colour},
                                                   {&r.line_types[i], Code::LineType},
                                                   {&r.line_widths[i], Code::LineWidth}};
            for (std::size_t k = 0; k < 3; ++k) {
                if (!parseInt(m_items[k], *codes[k].first))
                    setFault(where() + "holds a code that is not an integer");
                else if (!sfc::inRange(*codes[k].first, codes[k].second))
                    setFault(sfc::rangeMessage(*codes[k].first, codes[k].second));
            }
            double* reals[] = {&r.start_xs[i], &r.start_ys[i], &r.spacings[i], &r.angles[i]};
            for (std::size_t k = 0; k < 4; ++k) {
                if (!parseReal(m_items[3 + k], *reals[k]))
                    setFault(where() + "holds a number that is not finite or not below 1e15");
            }
        }
    }
    // Checks only what the block itself can show: the count matches the list and the numbers start
    // at 1. Whether those curves exist is tested in SfcParser::finish(), once the number of curves
    // in the file is known.
    void area(int& outline, int& count, std::vector<int>& ids)
    {
        integer(outline, Code::Plain);
        integer(count, Code::Plain);
        list(ids, parseInt, "holds a curve number that is not an integer");
        if (count < 0 || std::size_t(count) != ids.size())
            setFault("inner_count " + std::to_string(count) + " differs from the " +
                     std::to_string(ids.size()) + " inner curves");
        else if (outline < 1 || std::any_of(ids.begin(), ids.end(), [](int id) { return id < 1; }))
            setFault("composite curve numbers start at 1");
    }

private:
    // The one place where parameters are consumed. Once a fault is set it returns null without
    // advancing, so the remaining field calls of a record do nothing and the first fault survives.
    // The text argument says which quoting the caller needs.
    const Param* take(bool text)
    {
        if (m_fault)
            return nullptr;
        if (m_next >= m_params.size()) {
            m_fault = "wrong parameter count: " + std::to_string(m_params.size()) +
                      " given, more expected";
            return nullptr;
        }
        const Param& param = m_params[m_next++];
        if (param.isText != text) {
            setFault(where() + (text ? "is not a string" : "is a string"));
            return nullptr;
        }
        return &param;
    }
    void reals(std::vector<double>& values)
    {
        list(values, parseReal, "holds a number that is not finite or not below 1e15");
    }
    // The next parameter as a list of values, each read by parse.
    template <class T>
    void list(std::vector<T>& values, bool (*parse)(std::string_view, T&), const char* fault)
    {
        const Param* param = take(false);
        if (!param)
            return;
        if (!listItems(param->text, m_items)) {
            setFault(where() + "is not a list");
            return;
        }
        values.clear();
        for (const std::string_view item : m_items) {
            T value{};
            if (!parse(item, value)) {
                setFault(where() + fault);
                return;
            }
            values.push_back(value);
        }
    }
    // take() has already moved m_next on, so the number counts from 1: a fault in the first
    // parameter reads "parameter 1".
    std::string where() const { return "parameter " + std::to_string(m_next) + " "; }
    void setFault(std::string message)
    {
        if (!m_fault)
            m_fault = std::move(message);
    }

    // A reference, so the vector must outlive the reader. store() makes a new FieldReader for each
    // block.
    const std::vector<Param>& m_params;
    std::size_t m_next = 0;
    std::optional<std::string> m_fault;
    std::optional<std::string> m_styleZero;
    // Working space shared by list() and hatching(). Its views hold only until the next call of
    // listItems().
    std::vector<std::string_view> m_items;
};

template <class Variant> using Parser = std::optional<std::string> (*)(FieldReader&, Variant&);

// Builds one function per alternative of the variant, in the variant's order, so that the index
// found for a keyword at run time selects the type to build. The order of the alternatives and the
// indexes from kindOfKeyword() must therefore agree.
template <class Variant, std::size_t... I>
constexpr std::array<Parser<Variant>, sizeof...(I)> parsers(std::index_sequence<I...>)
{
    return {[](FieldReader& reader, Variant& out) {
        // emplace() puts a new record in place of the old one, so nothing is carried over when
        // store() passes the same m_feature again and again.
        fields::fields(out.template emplace<I>(), reader);
        return reader.finish();
    }...};
}

template <class Variant> const auto& parsersOf()
{
    static constexpr auto table =
        parsers<Variant>(std::make_index_sequence<std::variant_size_v<Variant>>());
    return table;
}

// A part of a header entity: a string, a list or any other token.
struct HeaderValue {
    enum Type { String, List, Other } type = Other;
    std::string_view text; // inside the quotes for a string
    std::vector<HeaderValue> items;
};

} // namespace

// Reads a whole file into a Reader.
class SfcParser {
public:
    SfcParser(std::string_view data, Form form, Reader& reader)
        : m_d(data), m_form(form), m_reader(reader)
    {
    }

    // The header comes first because it leaves m_p just behind "DATA;", where both data parsers
    // begin. It also confirms that the file has the form the caller asked for.
    std::optional<Error> run(Header& header)
    {
        if (auto error = readHeader(header))
            return error;
        if (m_form == Form::Part21)
            return P21Parser(m_d, m_p, m_reader).run();
        return readData();
    }

private:
    // headerList() calls itself for a nested list, so this bounds the recursion whatever the file
    // holds. The outermost list counts as depth 1.
    static constexpr int maxHeaderDepth = 8;

    Error errorAt(std::size_t offset, long id, std::string message) const
    {
        const auto end = m_d.begin() + std::min(offset, m_d.size());
        const long line = 1 + long(std::count(m_d.begin(), end, '\n'));
        return Error{"open", std::move(message), line, id};
    }
    Error error(std::string message) const { return errorAt(m_p, 0, std::move(message)); }

    void skipSpace()
    {
        while (m_p < m_d.size() &&
               (m_d[m_p] == ' ' || m_d[m_p] == '\t' || m_d[m_p] == '\r' || m_d[m_p] == '\n'))
            ++m_p;
    }
    // Moves on only when the text matches, so a caller can try one spelling after another from the
    // same place. m_p must not pass the end of the data, since substr() throws for a start beyond
    // it; a start exactly at the end gives an empty view and no match.
    bool consume(std::string_view text)
    {
        if (m_d.substr(m_p, text.size()) != text)
            return false;
        m_p += text.size();
        return true;
    }
    bool expect(std::string_view text)
    {
        skipSpace();
        return consume(text);
    }
    void consumeVersion()
    {
        // The longer spelling is tried first: taking "3" from "3.1" would leave ".1" in front of
        // the next token. A missing version is accepted.
        if (!consume("3.1"))
            consume("3");
    }

    // Header.

    std::optional<Error> headerList(HeaderValue& list, int depth)
    {
        list.type = HeaderValue::List;
        if (depth > maxHeaderDepth)
            return error("bad header: lists nested too deep");
        skipSpace();
        if (consume(")"))
            return std::nullopt;
        for (;;) {
            skipSpace();
            HeaderValue item;
            if (m_p >= m_d.size())
                return error("bad header: it ends inside a list");
            if (consume("'")) {
                const std::size_t start = m_p;
                // A doubled quote stands for a quote inside the string, so the search goes on
                // after it. For 'it''s' the text kept is it''s, still doubled; decoding happens in
                // readHeader(), and only for the strings it uses.
                for (;;) {
                    const auto quote = m_d.find('\'', m_p);
                    if (quote == std::string_view::npos)
                        return errorAt(start, 0, "bad header: unterminated string");
                    m_p = quote + 1;
                    if (!consume("'"))
                        break;
                }
                item.type = HeaderValue::String;
                item.text = m_d.substr(start, m_p - 1 - start);
            } else if (consume("(")) {
                if (auto e = headerList(item, depth + 1))
                    return e;
            } else {
                const std::size_t start = m_p;
                // strchr() also finds the terminator of its list, so a NUL byte ends the token
                // too. If it is the first character, the token is empty and is reported below.
                while (m_p < m_d.size() && std::strchr(",) \t\r\n;", m_d[m_p]) == nullptr)
                    ++m_p;
                if (m_p == start)
                    return error("bad header: unexpected character");
                item.text = m_d.substr(start, m_p - start);
            }
            list.items.push_back(std::move(item));
            skipSpace();
            if (consume(")"))
                return std::nullopt;
            if (!consume(","))
                return error("bad header: expected , or )");
        }
    }

    // Returns null both for a missing item and for one of another type, so callers need a single
    // test. The pointer goes into the list and is valid as long as that list is unchanged.
    static const HeaderValue* item(const HeaderValue& list, std::size_t i, HeaderValue::Type type)
    {
        if (i >= list.items.size() || list.items[i].type != type)
            return nullptr;
        return &list.items[i];
    }

    // Collects the entities by name first and examines them after ENDSEC;, so their order does not
    // matter and unknown ones are ignored. Faults found in that second step are reported at the
    // end of the header, not on the line of the entity.
    std::optional<Error> readHeader(Header& header)
    {
        if (!expect("ISO-10303-21;"))
            return error("bad header: the file does not start with ISO-10303-21;");
        if (!expect("HEADER;"))
            return error("bad header: no HEADER section");
        std::map<std::string_view, HeaderValue> entities;
        for (;;) {
            skipSpace();
            if (consume("ENDSEC;"))
                break;
            const std::size_t start = m_p;
            while (m_p < m_d.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_d[m_p])) || m_d[m_p] == '_'))
                ++m_p;
            const std::string_view name = m_d.substr(start, m_p - start);
            if (name.empty())
                return error("bad header: expected an entity or ENDSEC;");
            if (!expect("("))
                return error("bad header: expected ( after " + std::string(name));
            HeaderValue value;
            if (auto e = headerList(value, 1))
                return e;
            if (!expect(";"))
                return error("bad header: expected ; after " + std::string(name));
            if (entities.size() > 64)
                return error("bad header: too many entities");
            // A repeated entity replaces the earlier one of the same name.
            entities[name] = std::move(value);
        }
        const auto description = entities.find("FILE_DESCRIPTION");
        const auto name = entities.find("FILE_NAME");
        if (description == entities.end() || name == entities.end() ||
            entities.find("FILE_SCHEMA") == entities.end())
            return error("bad header: FILE_DESCRIPTION, FILE_NAME or FILE_SCHEMA is missing");
        // The first string of the first list in FILE_DESCRIPTION tells the two forms apart. It
        // must match the requested form exactly, so a file opened as the wrong form stops here and
        // not somewhere in its data.
        const HeaderValue* descriptions = item(description->second, 0, HeaderValue::List);
        const HeaderValue* mode =
            descriptions ? item(*descriptions, 0, HeaderValue::String) : nullptr;
        const bool part21 = m_form == Form::Part21;
        if (!mode ||
            mode->text != (part21 ? "SCADEC level2 AP202_mode" : "SCADEC level2 feature_mode"))
            return error(part21 ? "bad header: not a file of the Part 21 form"
                                : "bad header: not a file of the SFC form");
        const HeaderValue& fileName = name->second;
        // Positions count from 0: items 2 and 3 of FILE_NAME are lists, items 4 and 5 are strings.
        const HeaderValue* authors = item(fileName, 2, HeaderValue::List);
        const HeaderValue* organizations = item(fileName, 3, HeaderValue::List);
        const HeaderValue* version = item(fileName, 4, HeaderValue::String);
        const HeaderValue* translator = item(fileName, 5, HeaderValue::String);
        if (!authors || !organizations || !version || !translator)
            return error("bad header: FILE_NAME lacks its author, organization, version or "
                         "translator");
        // Takes the first string of a list, or the value itself if it is no list. An empty list,
        // or one that starts with something other than a string, gives an empty text and is no
        // error; false means only that decoding failed.
        const auto text = [](const HeaderValue* list, std::string& out) {
            const HeaderValue* value =
                list->type == HeaderValue::List ? item(*list, 0, HeaderValue::String) : list;
            if (!value) {
                out.clear();
                return true;
            }
            auto decoded = sfc::decodeHeaderString(value->text);
            if (decoded)
                out = std::move(*decoded);
            return decoded.has_value();
        };
        if (!text(authors, header.author) || !text(organizations, header.organization) ||
            !text(version, header.version) || !text(translator, header.translator))
            return error("bad header: a FILE_NAME string has a broken escape");
        if (!expect("DATA;"))
            return error("bad header: no DATA section");
        return std::nullopt;
    }

    // Data.

    std::optional<Error> readData()
    {
        std::vector<Param> params;
        for (;;) {
            skipSpace();
            if (m_p >= m_d.size())
                return error("the file ends without ENDSEC;");
            if (consume("ENDSEC;")) {
                if (!expect("END-ISO-10303-21;"))
                    return error("no END-ISO-10303-21; after the data");
                return finish();
            }
            // Blocks are marked "/*SXF" ... "SXF*/", or with the version of the
            // standard, "/*SXF3" ... "SXF3*/".
            if (!consume("/*SXF"))
                return error("expected a /*SXF block");
            consumeVersion();
            skipSpace();
            // Faults of a block are reported on the line of its record.
            const std::size_t start = m_p;
            if (!consume("#"))
                return error("expected # and the block's id");
            long id = 0;
            const auto idEnd = std::from_chars(m_d.data() + m_p, m_d.data() + m_d.size(), id);
            if (idEnd.ec != std::errc() || id <= 0)
                return error("a block's id is not a positive number");
            m_p = idEnd.ptr - m_d.data();
            if (!expect("="))
                return errorAt(m_p, id, "expected = after the id");
            skipSpace();
            const std::size_t wordStart = m_p;
            // At most 64 characters are taken. The rest of a longer word stays unread, so the test
            // for "(" fails and the block is refused.
            while (m_p < m_d.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_d[m_p])) || m_d[m_p] == '_') &&
                   m_p - wordStart < 64)
                ++m_p;
            std::string word(m_d.substr(wordStart, m_p - wordStart));
            // Keywords are compared in lower case, so the case used in the file makes no
            // difference.
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            if (word.empty() || !expect("("))
                return errorAt(m_p, id, "expected a keyword and (");
            if (auto e = readParams(params, id))
                return e;
            bool closed = expect("SXF");
            // The version in the closing mark is optional and is not compared with the one in the
            // opening mark.
            if (closed) {
                consumeVersion();
                closed = consume("*/");
            }
            if (!closed)
                return errorAt(m_p, id,
                               m_p >= m_d.size() ? "unterminated block"
                                                 : "expected SXF*/ after the record");
            if (auto e = store(word, params, start, id))
                return e;
        }
    }

    // The opening parenthesis has been read already; on success m_p stands behind the closing one.
    // The order of the three tests matters: if a plain quote were tried before the older string
    // mark, '\'abc\'' would yield a lone backslash as a parameter and then fail at abc.
    std::optional<Error> readParams(std::vector<Param>& params, long id)
    {
        params.clear();
        skipSpace();
        if (consume(")"))
            return std::nullopt;
        for (;;) {
            skipSpace();
            const std::size_t start = m_p;
            if (consume("\\'")) {
                // A string: \'text\'.
                if (auto e = readString(params, start, id, false))
                    return e;
            } else if (consume("'\\'")) {
                // A string of our own older files: '\'text\''.
                if (auto e = readString(params, start, id, true))
                    return e;
            } else if (consume("'")) {
                const auto quote = m_d.find('\'', m_p);
                if (quote == std::string_view::npos)
                    return errorAt(start, id, "unterminated parameter");
                params.push_back({m_d.substr(m_p, quote - m_p), false});
                m_p = quote + 1;
            } else {
                return errorAt(m_p, id,
                               m_p >= m_d.size() ? "unterminated block"
                                                 : "expected a quoted parameter");
            }
            skipSpace();
            if (consume(")"))
                return std::nullopt;
            if (!consume(","))
                return errorAt(m_p, id,
                               m_p >= m_d.size() ? "unterminated block"
                                                 : "expected , or ) after a parameter");
        }
    }

    // The text of a string whose opening mark has been read, scanned character
    // by character: the trail byte of a CP932 character may be a backslash. A
    // string ends at the first \' (an older one at \'') and so cannot hold \'.
    std::optional<Error> readString(std::vector<Param>& params, std::size_t start, long id,
                                    bool older)
    {
        const std::string_view end = older ? "\\''" : "\\'";
        const std::size_t textStart = m_p;
        for (;;) {
            if (m_p >= m_d.size())
                return errorAt(start, id, "unterminated string");
            const auto c = static_cast<unsigned char>(m_d[m_p]);
            // A two-byte character is passed over as a unit, so its second byte is never compared
            // with the end mark. The test for m_p + 1 also keeps m_p from passing the end of the
            // data.
            if (sfc::isLeadByte(c)) {
                if (m_p + 1 >= m_d.size() ||
                    !sfc::isTrailByte(static_cast<unsigned char>(m_d[m_p + 1])))
                    return errorAt(m_p, id, "a string is not CP932");
                m_p += 2;
                continue;
            }
            if (c == 0)
                return errorAt(m_p, id, "a string holds a NUL byte");
            if (m_d.substr(m_p, end.size()) == end)
                break;
            ++m_p;
        }
        const std::string_view text = m_d.substr(textStart, m_p - textStart);
        if (text.size() >= SXFTextFieldSize)
            return errorAt(textStart, id, "a string is longer than 256 bytes");
        // The loop stops an older string only at \'', so a \' inside it gets this far and is
        // refused here.
        if (sfc::holdsStringEnd(text))
            return errorAt(textStart, id, "a string holds \\', which no string can hold");
        params.push_back({text, true});
        m_p += end.size();
        return std::nullopt;
    }

    // Files one block. Table records go to their table, features wait in the pool, and an assembly
    // takes the features waiting since the assembly before it. Faults leave through the return
    // value even when a record has already been stored, because openData() then empties the
    // reader.
    std::optional<Error> store(const std::string& word, const std::vector<Param>& params,
                               std::size_t offset, long id)
    {
        const auto kind = sfc::kindOfKeyword(word);
        if (!kind) {
            // A block with an unknown keyword is counted and skipped, but its id, parameters and
            // marks had to be well formed to get here.
            ++m_reader.m_unknown;
            return std::nullopt;
        }
        FieldReader fields(params);
        switch (kind->category) {
        case sfc::Category::Table: {
            TableRecord record;
            if (auto fault = parsersOf<TableRecord>()[kind->index](fields, record))
                return errorAt(offset, id, *fault);
            // Tables and assemblies are not members of a composite curve, so for them a style code
            // of 0 is refused at once.
            if (fields.styleZero())
                return errorAt(offset, id, *fields.styleZero());
            auto& table = m_reader.m_tables[kind->index];
            if (table.size() >= sfc::tableLimit(kind->index))
                return errorAt(offset, id,
                               "more than " + std::to_string(sfc::tableLimit(kind->index)) +
                                   " records of " + word);
            if (const auto* width = std::get_if<Line_Width_StructDF>(&record);
                width && width->width <= 0)
                return errorAt(offset, id, "a line width must be above 0");
            table.push_back(std::move(record));
            return std::nullopt;
        }
        case sfc::Category::Assembly: {
            AssemblyRecord record;
            if (auto fault = parsersOf<AssemblyRecord>()[kind->index](fields, record))
                return errorAt(offset, id, *fault);
            if (fields.styleZero())
                return errorAt(offset, id, *fields.styleZero());
            // Which of the features before it could not belong to it.
            const bool curve = std::holds_alternative<Ccurve_Org_StructDF>(record);
            // The two faults exclude each other by the kind of assembly: a composite curve may
            // have members with style code 0 but no placements, and the other assemblies the
            // reverse. The error names the feature's own block, not the assembly's.
            if (const auto& fault = curve ? m_placement : m_styleZero)
                return errorAt(fault->offset, fault->id, fault->message);
            // The features before this assembly are settled, so the faults that do not apply to it
            // are dropped and the next group starts afresh.
            m_styleZero.reset();
            m_placement.reset();
            // m_sheet is raised only for a sheet, since && does not reach it for other records.
            // These checks also have to come before the record is moved away below.
            if (std::holds_alternative<Sheet_StructDF>(record) && m_sheet++)
                return errorAt(offset, id, "a second sheet");
            if (const auto* figure = std::get_if<Sfigorg_StructDF>(&record);
                figure && !m_figures.insert(figure->name).second)
                return errorAt(offset, id,
                               "a second figure named \"" + std::string(figure->name) + "\"");
            if (std::holds_alternative<Ccurve_Org_StructDF>(record))
                ++m_curves;
            // The assembly owns the features from first up to the current end. With 3 features, a
            // figure, 2 more features and a sheet, the figure gets start 0 and count 3, the sheet
            // start 3 and count 2.
            const std::size_t first = m_pendingStart;
            m_reader.m_assemblies.push_back(
                {std::move(record), first, m_reader.m_features.size() - first});
            m_pendingStart = m_reader.m_features.size();
            return std::nullopt;
        }
        case sfc::Category::Feature:
            break;
        }
        if (auto fault = parsersOf<FeatureRecord>()[kind->index](fields, m_feature))
            return errorAt(offset, id, *fault);
        if (fields.styleZero()) {
            if (!sxf::fields::hasCommonHead(m_feature))
                return errorAt(offset, id, *fields.styleZero());
            // Only the first such feature of the group is kept, so the error points to the
            // earliest block concerned.
            if (!m_styleZero)
                m_styleZero = PendingFault{offset, id, *fields.styleZero()};
        }
        std::optional<std::string> fault;
        std::visit(
            [&](auto& record) {
                using R = std::decay_t<decltype(record)>;
                if constexpr (std::is_same_v<R, Sfigloc_StructDF>) {
                    // A figure's name is entered when its own block is read, which comes after its
                    // features. A figure therefore cannot place itself or a later one, and
                    // placements cannot form a loop.
                    if (!m_figures.contains(record.name))
                        fault =
                            "a placement of \"" + std::string(record.name) + "\" before its figure";
                    if (!m_placement)
                        m_placement = PendingFault{offset, id, "a placement in a composite curve"};
                }
                if constexpr (requires { record.outline_curve; }) {
                    // Keeping the highest number is enough, as curves are numbered from 1 without
                    // gaps: an outline 3 with inner curves 5 and 2 needs a file of at least 5
                    // curves.
                    int highest = record.outline_curve;
                    for (const int number : record.inner_curves)
                        highest = std::max(highest, number);
                    m_areas.push_back({offset, id, highest});
                }
                auto& kept = std::get<std::vector<R>>(m_reader.m_store);
                // True for the first feature after an assembly. Its place is kept so that finish()
                // can report it if no assembly follows.
                if (m_reader.m_features.size() == m_pendingStart) {
                    m_pendingOffset = offset;
                    m_pendingId = id;
                }
                // m_features keeps the order of the file, while the record goes to the vector of
                // its own type. The index is taken before push_back(), so it is the place the
                // record is about to get.
                m_reader.m_features.push_back(
                    {std::uint32_t(kind->index), std::uint32_t(kept.size())});
                kept.push_back(std::move(record));
            },
            m_feature);
        if (fault)
            return errorAt(offset, id, *fault);
        return std::nullopt;
    }

    // Checks what only the end of the data can settle: features that no assembly has claimed, and
    // areas that name a curve which may stand after them in the file.
    std::optional<Error> finish()
    {
        if (m_reader.m_features.size() != m_pendingStart && !drawingAttributesToSheet())
            return errorAt(m_pendingOffset, m_pendingId,
                           "features after the last assembly belong to none");
        for (const Area& area : m_areas) {
            if (std::size_t(area.highest) > m_curves)
                return errorAt(area.offset, area.id,
                               "the area names composite curve " + std::to_string(area.highest) +
                                   ", which the file does not hold");
        }
        return std::nullopt;
    }

    // Drawing attributes after the sheet, the last assembly, describe the
    // drawing and so belong to the sheet: true when those are all the features
    // after the last assembly and the sheet has taken them.
    bool drawingAttributesToSheet()
    {
        static const std::size_t attribute = *sfc::featureIndex("ATTRIBUTE");
        const auto& features = m_reader.m_features;
        if (m_reader.m_assemblies.empty() ||
            !std::holds_alternative<Sheet_StructDF>(m_reader.m_assemblies.back().record) ||
            std::any_of(features.begin() + std::ptrdiff_t(m_pendingStart), features.end(),
                        [](const Reader::Stored& s) { return s.kind != attribute; }))
            return false;
        // The waiting features directly follow those of the last assembly, so raising its count is
        // enough to hand them over; nothing is moved.
        m_reader.m_assemblies.back().featureCount += features.size() - m_pendingStart;
        m_pendingStart = features.size();
        return true;
    }

    // An area block to be checked in finish(), with the highest curve number it names and the
    // place to report.
    struct Area {
        std::size_t offset;
        long id;
        int highest;
    };
    struct PendingFault {
        std::size_t offset;
        long id;
        std::string message;
    };

    std::string_view m_d;
    // Where reading stands, shared by all the parsing methods. It only moves forward and does not
    // pass the end of the data.
    std::size_t m_p = 0;
    Form m_form;
    Reader& m_reader;
    FeatureRecord m_feature;
    std::set<std::string> m_figures;
    int m_sheet = 0;
    std::size_t m_curves = 0;
    // Index of the first feature that belongs to no assembly yet. It equals m_features.size() when
    // none is waiting.
    std::size_t m_pendingStart = 0;
    std::size_t m_pendingOffset = 0;
    long m_pendingId = 0;
    std::vector<Area> m_areas;
    // Faults of the features since the last assembly that depend on the
    // assembly they belong to: style codes 0 outside a composite curve, a
    // placement inside one (its members are curves).
    std::optional<PendingFault> m_styleZero;
    std::optional<PendingFault> m_placement;
};

template <std::size_t... I>
std::array<Reader::Taker, sizeof...(I)> Reader::takers(std::index_sequence<I...>)
{
    return {[](Store& store, std::uint32_t index) {
        return FeatureRecord(std::in_place_index<I>, std::move(std::get<I>(store)[index]));
    }...};
}

std::optional<Error> Reader::open(const std::string& path, Form form, Header& header)
{
    std::error_code code;
    const auto size = std::filesystem::file_size(path, code);
    if (code)
        return Error{"open", "cannot read " + path + ": " + code.message(), 0, 0};
    if (size > sfc::maxFileSize)
        return Error{"open", "the file is larger than 1 GB", 0, 0};
    // Binary mode keeps the bytes as they are, so their number agrees with file_size(). A file
    // that has become shorter in between makes read() fail and is reported.
    std::ifstream file(path, std::ios::binary);
    std::string data(size, '\0');
    if (!file || !file.read(data.data(), std::streamsize(size)))
        return Error{"open", "cannot read " + path, 0, 0};
    return openData(data, form, header);
}

// Empties the reader before anything else, so even a call with a wrong form discards what was
// open. After a failure the reader is closed and the caller's header is unchanged, because it is
// parsed into a local one first.
std::optional<Error> Reader::openData(std::string_view data, Form form, Header& header)
{
    close();
    if (form != Form::SFC && form != Form::Part21)
        return Error{"open",
                     "form " + std::to_string(int(form)) + " is neither 0 (SFC) nor 1 (Part 21)", 0,
                     0};
    if (data.size() > sfc::maxFileSize)
        return Error{"open", "the file is larger than 1 GB", 0, 0};
    Header read;
    SfcParser parser(data, form, *this);
    if (auto error = parser.run(read)) {
        close();
        return error;
    }
    header = std::move(read);
    m_open = true;
    return std::nullopt;
}

// Each table type has its own cursor, so types can be read in turns without disturbing one
// another. The end of a table gives neither a record nor an error.
Next<TableRecord> Reader::readTable(TableType type)
{
    // Table types count from 1. A type of 0 wraps around to the largest index and is refused by
    // the range test below.
    const std::size_t index = std::size_t(type) - 1;
    if (!m_open)
        return {std::nullopt, Error{"readTable", "the reader is not open", 0, 0}};
    if (index >= m_tables.size())
        return {std::nullopt, Error{"readTable", "no such table type", 0, 0}};
    if (m_tableCursor[index] >= m_tables[index].size())
        return {};
    return {m_tables[index][m_tableCursor[index]++], std::nullopt};
}

// Each type has its own cursor over the common list and skips assemblies of other types. The one
// returned becomes current for readNextFeature(); features of the one before that were not read
// are passed over for good, since cursors do not go back.
Next<AssemblyRecord> Reader::readAssembly(AssemblyType type)
{
    const std::size_t index = std::size_t(type) - 1;
    if (!m_open)
        return {std::nullopt, Error{"readAssembly", "the reader is not open", 0, 0}};
    if (index >= m_assemblyCursor.size())
        return {std::nullopt, Error{"readAssembly", "no such assembly type", 0, 0}};
    std::size_t& cursor = m_assemblyCursor[index];
    while (cursor < m_assemblies.size() && m_assemblies[cursor].record.index() != index)
        ++cursor;
    if (cursor >= m_assemblies.size()) {
        // With no current assembly, a later readNextFeature() reports an error and does not go on
        // with the previous one.
        m_current.reset();
        return {};
    }
    m_current = cursor;
    m_featureCursor = 0;
    return {m_assemblies[cursor++].record, std::nullopt};
}

// Returns the features of the current assembly in file order, then neither a feature nor an error.
// The records are moved out of the store, which works because an assembly has one type, is
// returned once by that type's cursor, and m_featureCursor only rises while it is current.
Next<Feature> Reader::readNextFeature()
{
    if (!m_open)
        return {std::nullopt, Error{"readNextFeature", "the reader is not open", 0, 0}};
    if (!m_current)
        return {std::nullopt, Error{"readNextFeature", "no assembly has been read", 0, 0}};
    const Assembly& assembly = m_assemblies[*m_current];
    if (m_featureCursor >= assembly.featureCount)
        return {};
    static const auto take = takers(std::make_index_sequence<std::variant_size_v<FeatureRecord>>());
    const Stored stored = m_features[assembly.firstFeature + m_featureCursor++];
    Feature feature{std::string(sfc::featureName(stored.kind)),
                    take[stored.kind](m_store, stored.index)};
    // Members of a composite curve written with style codes 0 are drawn with
    // the curve's.
    if (const auto* curve = std::get_if<Ccurve_Org_StructDF>(&assembly.record)) {
        std::visit(
            [&](auto& r) {
                if constexpr (fields::HasCommonHead<std::decay_t<decltype(r)>>) {
                    // Each code is replaced on its own: a member with colour 0 and line type 2
                    // takes the curve's colour and keeps its type 2.
                    r.color = r.color == 0 ? curve->color : r.color;
                    r.type = r.type == 0 ? curve->type : r.type;
                    r.line_width = r.line_width == 0 ? curve->line_width : r.line_width;
                }
            },
            feature.record);
    }
    return {std::move(feature), std::nullopt};
}

// Assigning a new Reader resets the records, cursors and the current assembly together, so a field
// added to the class is reset without a change here.
void Reader::close()
{
    *this = Reader();
}

} // namespace sxf
