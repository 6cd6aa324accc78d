/*
 * Reads the instances of a STEP Part 21 data section into a Document, and converts symbol names
 * and strings between their file form and the library's. readInstances runs a Tokenizer, a
 * recursive descent reader that goes through the text once and stops at ENDSEC; or at the first
 * fault. Values gather on a shared stack and parts in a buffer, then move into the document's
 * pools as each list or instance closes. Names and strings are views into the input where
 * possible, so the input text must outlive the Document. The functions at the end stand apart from
 * the reader and keep no state.
 */
#include "exchange/sxf/lib/P21Syntax.h"

#include "exchange/sxf/lib/CP932.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sxf::p21 {

namespace {

// The cast to unsigned char is needed because isalnum is undefined for negative values, which
// bytes above 0x7F become where char is signed.
bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

class Tokenizer {
public:
    Tokenizer(std::string_view data, std::size_t offset, Document& out)
        : m_d(data), m_p(offset), m_out(out)
    {
    }

    std::size_t offset() const { return m_p; }

    std::optional<Fault> run()
    {
        for (;;) {
            skip();
            // An unclosed comment also ends up here, since skip then moves to the end of the data.
            if (m_p >= m_d.size())
                return Fault{m_p, 0, "the file ends without ENDSEC;"};
            if (consume("ENDSEC;"))
                return std::nullopt;
            Instance instance;
            instance.offset = m_p;
            // Faults up to the id carry 0 explicitly, because m_id still holds the id of the
            // previous instance.
            if (!consume("#"))
                return Fault{m_p, 0, "expected # and an instance id"};
            const auto end =
                std::from_chars(m_d.data() + m_p, m_d.data() + m_d.size(), instance.id);
            // from_chars accepts a minus sign and reports overflow through ec, so #-5, #0 and an
            // id too large for the type are all refused here.
            if (end.ec != std::errc() || instance.id <= 0)
                return Fault{m_p, 0, "an instance id is not a positive number"};
            m_p = std::size_t(end.ptr - m_d.data());
            m_id = instance.id;
            skip();
            if (!consume("="))
                return fault("expected = after the id");
            skip();
            m_parts.clear();
            // A simple instance is a single part, as in #1=A(1); while a complex one wraps several
            // without commas, as in #1=(A(1)B(2));. Both end up as a list of parts.
            if (consume("(")) {
                // A complex instance: partial entities up to the closing parenthesis.
                for (;;) {
                    skip();
                    if (consume(")"))
                        break;
                    if (auto f = readPart())
                        return f;
                }
                if (m_parts.empty())
                    return fault("a complex instance without entities");
            } else if (auto f = readPart()) {
                return f;
            }
            // The parts go into the document's pool because m_parts is cleared and reused for the
            // next instance.
            instance.parts = m_out.parts.add(m_parts.data(), m_parts.size());
            skip();
            if (!consume(";"))
                return fault(m_p >= m_d.size() ? "unterminated instance"
                                               : "expected ; after the instance");
            m_out.instances.push_back(instance);
        }
    }

private:
    Fault fault(std::string message) const { return Fault{m_p, m_id, std::move(message)}; }

    // Passes over blanks and comments in any mix. It keeps m_p at or below the size of the data,
    // which the substr calls rely on, as substr throws for a start beyond the end.
    void skip()
    {
        for (;;) {
            while (m_p < m_d.size() && std::isspace(static_cast<unsigned char>(m_d[m_p])))
                ++m_p;
            if (m_d.substr(m_p, 2) != "/*")
                return;
            const auto end = m_d.find("*/", m_p + 2);
            m_p = end == std::string_view::npos ? m_d.size() : end + 2;
        }
    }
    // Moves on only when the text matches exactly at the current place; otherwise m_p stays put,
    // so callers can try alternatives one after another. It does not skip blanks itself.
    bool consume(std::string_view text)
    {
        if (m_d.substr(m_p, text.size()) != text)
            return false;
        m_p += text.size();
        return true;
    }
    std::string_view word()
    {
        const std::size_t start = m_p;
        // A word is cut at 128 characters. Whatever follows is then not the bracket or dot the
        // caller expects, so an overlong word ends as a fault.
        while (m_p < m_d.size() && isWordChar(m_d[m_p]) && m_p - start < 128)
            ++m_p;
        return m_d.substr(start, m_p - start);
    }

    // An entity name in upper case; kept in the file where it is so already.
    std::optional<Fault> name(std::string_view& out)
    {
        out = word();
        if (out.empty() || !std::isalpha(static_cast<unsigned char>(out.front())))
            return fault(m_p >= m_d.size() ? "unterminated instance" : "expected an entity name");
        if (std::any_of(out.begin(), out.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); })) {
            // The upper-case copy has to live in the document, since the view handed out points at
            // it. Texts added later must not move the earlier ones.
            std::string& upper = m_out.texts.emplace_back(out);
            for (char& c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            out = upper;
        }
        return std::nullopt;
    }

    // A name and its parameter list.
    std::optional<Fault> readNamed(std::string_view& named, std::span<const Value>& params,
                                   int depth)
    {
        if (auto f = name(named))
            return f;
        skip();
        if (!consume("("))
            return fault(m_p >= m_d.size() ? "unterminated instance"
                                           : "expected ( after " + std::string(named));
        return readList(params, depth);
    }

    std::optional<Fault> readPart()
    {
        Part part;
        if (auto f = readNamed(part.name, part.params, 1))
            return f;
        m_parts.push_back(part);
        return std::nullopt;
    }

    // The values of a list whose ( has been read, up to its ): gathered on the
    // stack, where nested lists gather theirs above, and then moved into the
    // pool side by side.
    std::optional<Fault> readList(std::span<const Value>& items, int depth)
    {
        // A part's own list has depth 1, and each nested list or typed value adds one. The limit
        // bounds the recursion, which deep nesting could otherwise drive until the call stack runs
        // out.
        if (depth > maxDepth)
            return fault("lists nested deeper than " + std::to_string(maxDepth));
        // For (1,(2,3),4) the inner list starts at base 1, moves 2 and 3 to the pool and cuts the
        // stack back to 1. The outer list then pushes the inner one as a single value, then 4, and
        // moves three values that lie side by side.
        const std::size_t base = m_stack.size();
        skip();
        if (!consume(")")) {
            for (;;) {
                Value value;
                if (auto f = readValue(value, depth))
                    return f;
                m_stack.push_back(value);
                skip();
                if (consume(")"))
                    break;
                if (!consume(","))
                    return fault(m_p >= m_d.size() ? "unterminated instance"
                                                   : "expected , or ) after a value");
            }
        }
        items = m_out.values.add(m_stack.data() + base, m_stack.size() - base);
        m_stack.resize(base);
        return std::nullopt;
    }

    std::optional<Fault> readValue(Value& value, int depth)
    {
        using T = Value::Type;
        skip();
        if (m_p >= m_d.size())
            return fault("unterminated instance");
        const char c = m_d[m_p];
        if (c == '\'') {
            const std::size_t start = ++m_p;
            bool plain = true;
            for (;;) {
                const auto quote = m_d.find('\'', m_p);
                if (quote == std::string_view::npos)
                    return Fault{start - 1, m_id, "unterminated string"};
                m_p = quote + 1;
                // A doubled quote stands for one quote inside the string, so the search goes on.
                // In 'it''s' the first quote found is followed by another, and only the one after
                // s ends the string.
                if (!consume("'"))
                    break;
                plain = false;
            }
            const std::string_view raw = m_d.substr(start, m_p - 1 - start);
            value.type = T::String;
            // Most strings hold no escape: they stay where they are.
            if (plain && raw.find('\\') == std::string_view::npos) {
                value.text = raw;
                return std::nullopt;
            }
            auto text = sfc::decodeHeaderString(raw);
            if (!text)
                return Fault{start - 1, m_id, "a string has a broken escape"};
            value.text = m_out.texts.emplace_back(std::move(*text));
            return std::nullopt;
        }
        if (c == '#') {
            ++m_p;
            const auto end = std::from_chars(m_d.data() + m_p, m_d.data() + m_d.size(), value.ref);
            // Only the number is kept, with no lookup, as the instance referred to may come later
            // in the data.
            if (end.ec != std::errc() || value.ref <= 0)
                return fault("a reference is not # and a positive number");
            m_p = std::size_t(end.ptr - m_d.data());
            value.type = T::Ref;
            return std::nullopt;
        }
        if (c == '$' || c == '*') {
            ++m_p;
            value.type = c == '$' ? T::Null : T::Derived;
            return std::nullopt;
        }
        if (c == '(') {
            ++m_p;
            value.type = T::List;
            std::span<const Value> items;
            auto f = readList(items, depth + 1);
            value.setItems(items);
            return f;
        }
        if (c == '.') {
            ++m_p;
            // The text is stored without its dots and, unlike an entity name, in the case the file
            // uses.
            const std::string_view name = word();
            if (name.empty() || !consume("."))
                return fault("a broken enumeration");
            value.type = T::Enum;
            value.text = name;
            return std::nullopt;
        }
        if (c == '"') {
            const auto end = m_d.find('"', m_p + 1);
            if (end == std::string_view::npos)
                return fault("unterminated binary value");
            value.type = T::Binary;
            value.text = m_d.substr(m_p + 1, end - m_p - 1);
            m_p = end + 1;
            return std::nullopt;
        }
        // This loop only gathers characters that may belong to a number, with a sign allowed just
        // after E, as in 1.5E-3. A shape such as 1.2.3 gets through it and is refused below, where
        // from_chars has to use up the whole text.
        if (c == '+' || c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t start = m_p;
            if (c == '+' || c == '-')
                ++m_p;
            bool real = false;
            while (m_p < m_d.size()) {
                const char d = m_d[m_p];
                if (d == '.' || d == 'E' || d == 'e')
                    real = true;
                else if (!std::isdigit(static_cast<unsigned char>(d)) &&
                         !((d == '+' || d == '-') && (m_d[m_p - 1] == 'E' || m_d[m_p - 1] == 'e')))
                    break;
                ++m_p;
            }
            std::string_view text = m_d.substr(start, m_p - start);
            // from_chars does not accept a leading plus sign, so it is removed first.
            if (text.front() == '+')
                text.remove_prefix(1);
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value.real);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
                !std::isfinite(value.real))
                return Fault{start, m_id, "a number is not finite or not a number"};
            // Integers are stored in value.real as well; the type only records whether a point or
            // exponent was written, so 5 is Integer and 5. is Real.
            value.type = real ? T::Real : T::Integer;
            return std::nullopt;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::span<const Value> items;
            // A typed value is a name around exactly one value, as in LENGTH_MEASURE(2.5). The
            // name goes into value.text and the inner value becomes its single item.
            if (auto f = readNamed(value.text, items, depth + 1))
                return f;
            value.setItems(items);
            if (items.size() != 1)
                return fault("a typed value " + std::string(value.text) +
                             " does not hold one value");
            value.type = T::Typed;
            return std::nullopt;
        }
        return fault("unexpected character in a value");
    }

    std::string_view m_d;
    std::size_t m_p;
    Document& m_out;
    long m_id = 0;
    std::vector<Value> m_stack; // the values of the lists being read
    std::vector<Part> m_parts;  // of the instance being read
};

} // namespace

// Empties out first, then reads from offset, which must not lie beyond the end of data. On success
// offset is left just after ENDSEC; and on a fault where reading stopped. The instances read
// before a fault remain in out.
std::optional<Fault> readInstances(std::string_view data, std::size_t& offset, Document& out)
{
    out = {};
    Tokenizer tokenizer(data, offset, out);
    auto fault = tokenizer.run();
    offset = tokenizer.offset();
    return fault;
}

// Codes count from 1, so that 0 can mean not found. Blanks around the name and its case are
// ignored: with the names "a" and "b", " B " gives 2. Of equal names the first wins.
int codeOfName(std::span<const std::string_view> names, std::string_view name)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::equal(name.begin(), name.end(), names[i].begin(), names[i].end(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       }))
            return int(i) + 1;
    }
    return 0;
}

std::optional<int> symbolCode(std::span<const std::string_view> names, std::string_view name)
{
    // The list is tried first, so a listed name made of digits is taken as a name. Otherwise the
    // whole text must be a number: 12 gives 12, but 12a gives nullopt.
    if (const int code = codeOfName(names, name))
        return code;
    int code = 0;
    const auto result = std::from_chars(name.data(), name.data() + name.size(), code);
    if (result.ec != std::errc() || result.ptr != name.data() + name.size())
        return std::nullopt;
    return code;
}

// A code outside the list is written as its digits, a form symbolCode can read back as a number.
std::string symbolName(std::span<const std::string_view> names, int code)
{
    if (code >= 1 && std::size_t(code) <= names.size())
        return std::string(names[std::size_t(code) - 1]);
    return std::to_string(code);
}

std::optional<std::string> quotedCp932(std::string_view cp932)
{
    bool plain = true;
    // Printable ASCII needs no conversion. The test also turns away bytes from 0x80 up whether
    // char is signed or not: they are either negative or above the upper bound.
    for (const char c : cp932)
        plain = plain && c >= 0x20 && c < 0x7F;
    if (plain)
        return sfc::headerString(cp932);
    auto utf8 = cp932::toUtf8(cp932);
    if (!utf8)
        return std::nullopt;
    return sfc::headerString(*utf8);
}

} // namespace sxf::p21
