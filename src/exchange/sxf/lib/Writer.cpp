/*
 * Gathers the records of one drawing in memory and puts them on disk only when closed, in the SFC
 * or the Part 21 form. Each record given to writeTable, writeAssembly or writeFeature is rendered
 * through FieldWriter into m_scratch, which also checks it; SFC keeps that text, while Part 21
 * hands the record on to m_p21. Call order carries meaning: open comes first, a feature belongs to
 * the assembly written last, and a figure can be placed only after the next assembly has begun.
 * The first failure of these three calls on an open writer is kept in m_failure, and close then
 * writes nothing. close resets the object whether or not it succeeds.
 */
#include "exchange/sxf/lib/Writer.h"

#include "exchange/sxf/lib/RecordFields.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace sxf {

namespace {

using fields::Code;
using fields::Name;

// Appends a record's parameters ("'1','0.000000',...") and keeps the first
// fault found in it.
class FieldWriter {
public:
    // sfcQuoting: texts must not hold what would end an SFC string early.
    // curveMember: colour, line type and width codes may be 0, which makes a
    // member of a composite curve take the curve's own.
    FieldWriter(std::string& out, bool sfcQuoting, bool curveMember)
        : m_out(out), m_sfcQuoting(sfcQuoting), m_curveMember(curveMember)
    {
    }

    // Ask only after the last field: a fault does not stop the writer, so the text may run on past
    // it.
    const std::optional<std::string>& fault() const { return m_fault; }

    // A refused value is still appended, since callers discard the text once a fault is set. Only
    // text, pitches and hatching return early, where going on would depend on a length or count
    // already found invalid.
    void integer(int& value, Code code)
    {
        // These three ranges start at 1, so the 0 that stands for the curve's own style needs an
        // exception. Layer code 0 needs none, as its range includes it.
        const bool curveStyle =
            m_curveMember && value == 0 &&
            (code == Code::Colour || code == Code::LineType || code == Code::LineWidth);
        if (!curveStyle && !sfc::inRange(value, code))
            setFault(sfc::rangeMessage(value, code));
        open();
        sfc::appendInt(m_out, value);
        m_out += '\'';
    }
    void length(double& value)
    {
        checkReal(value);
        open();
        sfc::appendLength(m_out, value);
        m_out += '\'';
    }
    void real(double& value)
    {
        checkReal(value);
        open();
        sfc::appendReal(m_out, value);
        m_out += '\'';
    }
    void text(char (&field)[SXFTextFieldSize], Name name)
    {
        // Must come first: the tests below rely on a terminated string of whole characters.
        const auto length = sfc::fieldLength(field);
        if (!length) {
            setFault("a text is longer than 256 bytes or is not CP932");
            return;
        }
        const std::string_view text(field, *length);
        if (m_sfcQuoting && sfc::holdsStringEnd(text))
            setFault("a text holds \\' , which would end it early");
        if (name == Name::PredefinedColour && !sfc::isPredefinedColourName(text))
            setFault("\"" + std::string(text) + "\" is not a predefined colour");
        separate();
        m_out += "\\'";
        m_out += text;
        m_out += "\\'";
    }
    // The lists are written from the vectors and the count from the record, so a mismatch would
    // produce a file that contradicts itself. Two points give '2','(x1,x2)','(y1,y2)'.
    void points(int& count, std::vector<double>& xs, std::vector<double>& ys)
    {
        if (count < 0 || std::size_t(count) != xs.size() || std::size_t(count) != ys.size())
            setFault("point_count " + std::to_string(count) + " differs from the " +
                     std::to_string(xs.size()) + " x and " + std::to_string(ys.size()) +
                     " y values");
        integer(count, Code::Plain);
        lengths(xs.data(), xs.size());
        lengths(ys.data(), ys.size());
    }
    void pitches(int& segment, double (&pitch)[8])
    {
        // Has to stop here, because segment decides how many of the eight pitches are read. With
        // segment 2 only the first two are written, whatever the others hold.
        if (segment < sfc::minPitches || segment > sfc::maxPitches) {
            setFault("segment " + std::to_string(segment) + " out of range (2 to 8)");
            return;
        }
        integer(segment, Code::Plain);
        lengths(pitch, std::size_t(segment));
    }
    void hatching(Fill_area_style_hatching_StructDF& r)
    {
        if (r.line_count < 1 || r.line_count > sfc::maxHatchFamilies) {
            setFault("line_count " + std::to_string(r.line_count) + " out of range (1 to 4)");
            return;
        }
        integer(r.line_count, Code::Plain);
        for (int i = 0; i < r.line_count; ++i) {
            // Each hatch family becomes one quoted list of seven values:
            // '(colour,type,width,x,y,spacing,angle)'.
            open();
            m_out += '(';
            const std::pair<int, Code> codes[] = {{r.line_colors[i], Code::Colour},
                                                  {r.line_types[i], Code::LineType},
                                                  {r.line_widths[i], Code::LineWidth}};
            for (const auto& [value, code] : codes) {
                // Tested directly and not through integer(), which would add quotes and a
                // separator. The exception for 0 on curve members therefore does not apply here.
                if (!sfc::inRange(value, code))
                    setFault(sfc::rangeMessage(value, code));
                sfc::appendInt(m_out, value);
                m_out += ',';
            }
            for (const double value : {r.start_xs[i], r.start_ys[i], r.spacings[i]}) {
                checkReal(value);
                sfc::appendLength(m_out, value);
                m_out += ',';
            }
            // The angle closes the list, so no comma follows, and it keeps 15 significant digits
            // where the lengths before it have six decimals.
            checkReal(r.angles[i]);
            sfc::appendReal(m_out, r.angles[i]);
            m_out += ")'";
        }
    }
    // An area without inner curves writes '0' and then the empty list '()'. Whether the curve
    // numbers make sense is checked later, by checkCurves.
    void area(int& outline, int& count, std::vector<int>& ids)
    {
        if (count < 0 || std::size_t(count) != ids.size())
            setFault("inner_count " + std::to_string(count) + " differs from the " +
                     std::to_string(ids.size()) + " inner curves");
        integer(outline, Code::Plain);
        integer(count, Code::Plain);
        open();
        m_out += '(';
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i > 0)
                m_out += ',';
            sfc::appendInt(m_out, ids[i]);
        }
        m_out += ")'";
    }

private:
    // Puts the comma before each parameter but the first. The flag lives as long as the
    // FieldWriter, so each record needs a new one.
    void separate()
    {
        if (!m_first)
            m_out += ',';
        m_first = false;
    }
    // Numbers and lists are quoted; strings carry their own marks.
    void open()
    {
        separate();
        m_out += '\'';
    }
    void lengths(const double* values, std::size_t count)
    {
        open();
        m_out += '(';
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                m_out += ',';
            checkReal(values[i]);
            sfc::appendLength(m_out, values[i]);
        }
        m_out += ")'";
    }
    void checkReal(double value)
    {
        if (!sfc::isWritableReal(value))
            setFault("a number is not finite or not below 1e15 in size");
    }
    // The first message wins, so the caller hears of the earliest bad field and not of its
    // consequences.
    void setFault(std::string message)
    {
        if (!m_fault)
            m_fault = std::move(message);
    }

    // Refers to the caller's buffer, which has to outlive this object.
    std::string& m_out;
    bool m_first = true;
    bool m_sfcQuoting;
    bool m_curveMember;
    std::optional<std::string> m_fault;
};

// "keyword('...','...')" of a record, or the fault that keeps it from being
// written.
template <class Record>
std::optional<std::string> blockText(std::string& out, sfc::Category category, std::size_t index,
                                     const Record& record, bool sfcQuoting,
                                     bool curveMember = false)
{
    // The buffer is reused from record to record, which saves allocations. After a fault its
    // content must not be stored.
    out.clear();
    out += sfc::keyword(category, index);
    out += '(';
    FieldWriter writer(out, sfcQuoting, curveMember);
    // The writer only reads the fields; the descriptions serve the reader too.
    fields::fields(const_cast<Record&>(record), writer);
    out += ')';
    return writer.fault();
}

// Curves may come before or after the areas they bound; close checks that the
// file holds the highest number named.
template <class Area> std::optional<std::string> checkCurves(const Area& area, int& highest)
{
    // With outline 3 and inner curves 1 and 5, lowest ends at 1 and highest rises to at least 5.
    // highest is raised even if the area is then refused; that has no effect, because the failure
    // already keeps close from writing.
    int lowest = area.outline_curve;
    highest = std::max(highest, area.outline_curve);
    for (const int number : area.inner_curves) {
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
    }
    if (lowest < 1)
        return "composite curve numbers start at 1";
    return std::nullopt;
}

// UTC without a zone suffix. The 19 characters and the terminator fit the buffer.
std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
    return buffer;
}

// Only the last path component goes into the header: "out/plan.sfc" gives "plan.sfc".
std::string baseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of data to the file descriptor; 0 or errno.
int writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        // write may take fewer bytes than offered, so the loop goes on with the rest. An
        // interruption by a signal is no failure and is tried again.
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data.remove_prefix(std::size_t(written));
    }
    return 0;
}

} // namespace

// Texts lie end to end in one string, and ends marks where each stops: adding 2 and then 3 bytes
// gives ends 2 and 5. writeFile cuts them apart again by these offsets.
void Writer::Blocks::add(std::string_view block, std::string_view mark)
{
    text += block;
    ends.push_back(text.size());
    marks.push_back(mark);
}

// Each failure is returned to its caller, but only the first is kept for close to report. Calls on
// a writer that is not open bypass this, so they leave no mark.
std::optional<Error> Writer::fail(const char* call, std::string message)
{
    Error error{call, std::move(message), 0, 0};
    if (!m_failure)
        m_failure = error;
    return error;
}

std::optional<Error> Writer::open(const std::string& path, Form form, const Header& header)
{
    // The checks return before the reset below, so a second open leaves the drawing in progress as
    // it was, without recording a failure.
    if (m_open)
        return Error{"open", "the writer is already open", 0, 0};
    if (path.empty())
        return Error{"open", "no file name", 0, 0};
    if (form != Form::SFC && form != Form::Part21)
        return Error{"open",
                     "form " + std::to_string(int(form)) + " is neither 0 (SFC) nor 1 (Part 21)", 0,
                     0};
    *this = {};
    // Set only after the reset, which would clear it. Nothing touches the disk yet; a path that
    // cannot be written shows up in close.
    m_open = true;
    if (form == Form::Part21)
        m_p21 = std::make_unique<P21Writer>();
    m_path = path;
    m_header = header;
    constexpr std::string_view standard = "$$3.1";
    // Added once only: "1.0" becomes "1.0$$3.1", and a version already ending so stays as it is.
    if (!m_header.version.ends_with(standard))
        m_header.version += standard;
    return std::nullopt;
}

std::optional<Error> Writer::writeTable(const TableRecord& record)
{
    if (!m_open)
        return Error{"writeTable", "the writer is not open", 0, 0};
    const std::size_t index = record.index();
    // A variant without a value reports the largest index, so it is caught here before std::visit
    // could throw on it.
    if (index >= std::size(m_tables))
        return fail("writeTable", "an empty record");
    const std::size_t limit = sfc::tableLimit(index);
    // Counts the records kept so far, so a table may reach its limit but not pass it: the 257th
    // layer is refused.
    if (m_tables[index].ends.size() >= limit)
        return fail("writeTable", "table " +
                                      std::string(sfc::keyword(sfc::Category::Table, index)) +
                                      " is full at " + std::to_string(limit) + " records");
    std::optional<std::string> fault = std::visit(
        [&](const auto& r) { return blockText(m_scratch, sfc::Category::Table, index, r, !m_p21); },
        record);
    // FieldWriter::length takes any finite number below the limit, zero and negative ones
    // included, so the sign is tested here.
    if (!fault) {
        if (const auto* width = std::get_if<Line_Width_StructDF>(&record);
            width && width->width <= 0)
            fault = "a line width must be above 0";
    }
    if (fault)
        return fail("writeTable", *fault);
    // In the Part 21 form this text is never written and only its count matters, for the limit
    // above. If addTable fails afterwards, the kept failure stops close, so the two sides cannot
    // reach a file out of step.
    m_tables[index].add(m_scratch, sfc::blockMark(sfc::Category::Table, index));
    if (m_p21) {
        if (auto fault = m_p21->addTable(record))
            return fail("writeTable", *fault);
    }
    return std::nullopt;
}

// A figure becomes placeable once the next assembly starts, so it can never be placed within
// itself. Sheets and curves have no figureName and are passed over.
void Writer::finishAssembly()
{
    if (!m_assemblies.empty() && !m_assemblies.back().figureName.empty())
        m_placeable.insert(m_assemblies.back().figureName);
}

std::optional<Error> Writer::writeAssembly(const AssemblyRecord& record)
{
    if (!m_open)
        return Error{"writeAssembly", "the writer is not open", 0, 0};
    const std::size_t index = record.index();
    if (const auto fault = std::visit(
            [&](const auto& r) {
                return blockText(m_scratch, sfc::Category::Assembly, index, r, !m_p21);
            },
            record))
        return fail("writeAssembly", *fault);
    Assembly assembly;
    assembly.sheet = std::holds_alternative<Sheet_StructDF>(record);
    if (assembly.sheet) {
        for (const Assembly& other : m_assemblies) {
            if (other.sheet)
                return fail("writeAssembly", "a file holds one sheet");
        }
    }
    if (const auto* figure = std::get_if<Sfigorg_StructDF>(&record)) {
        assembly.figureName = figure->name;
        // Placements refer to figures by name, so a name may be defined only once in a file.
        // insert tests and registers in one step.
        if (!m_figureNames.insert(assembly.figureName).second)
            return fail("writeAssembly", "a second figure named \"" + assembly.figureName + "\"");
    }
    if (m_p21) {
        if (auto fault = m_p21->addAssembly(record))
            return fail("writeAssembly", *fault);
    }
    assembly.curve = std::holds_alternative<Ccurve_Org_StructDF>(record);
    // Areas name curves by number from 1, so this count is enough for close to tell whether the
    // highest number exists.
    if (assembly.curve)
        ++m_curveCount;
    // Must run before the push_back, while back() is still the assembly being completed.
    finishAssembly();
    assembly.record = m_scratch;
    m_assemblies.push_back(std::move(assembly));
    return std::nullopt;
}

std::optional<Error> Writer::writeFeature(std::string_view name, const FeatureRecord& record)
{
    if (!m_open)
        return Error{"writeFeature", "the writer is not open", 0, 0};
    const std::size_t index = record.index();
    // The name repeats what the record's type already says; a mismatch means that the caller
    // filled the wrong one.
    if (sfc::featureName(index) != name)
        return fail("writeFeature", "the record of " + std::string(sfc::featureName(index)) +
                                        " is given as \"" + std::string(name) + "\"");
    // The back() calls below rely on this check, as a feature is stored with the latest assembly.
    if (m_assemblies.empty())
        return fail("writeFeature", "a feature before any assembly");
    // Only the SFC form writes members of composite curves without style codes.
    const bool curveMember = !m_p21 && m_assemblies.back().curve && fields::hasCommonHead(record);
    std::optional<std::string> fault = std::visit(
        [&](const auto& r) {
            return blockText(m_scratch, sfc::Category::Feature, index, r, !m_p21, curveMember);
        },
        record);
    if (!fault) {
        // Checks that look beyond the single record. They run only after blockText found no fault,
        // so a figure name read here is known to be terminated.
        fault = std::visit(
            [&](const auto& r) -> std::optional<std::string> {
                using R = std::decay_t<decltype(r)>;
                if constexpr (requires { r.outline_curve; })
                    return checkCurves(r, m_highestCurve);
                if constexpr (std::is_same_v<R, Sfigloc_StructDF>) {
                    if (!m_placeable.contains(r.name))
                        return "a placement of \"" + std::string(r.name) +
                               "\" before that figure is complete";
                }
                return std::nullopt;
            },
            record);
    }
    if (!fault && m_p21)
        fault = P21Writer::refusal(record);
    if (fault)
        return fail("writeFeature", *fault);
    // The Part 21 form writes the feature at once; only the SFC form keeps
    // its text.
    if (m_p21) {
        if (auto fault = m_p21->addFeature(record))
            return fail("writeFeature", *fault);
    } else {
        m_assemblies.back().features.add(m_scratch, sfc::blockMark(sfc::Category::Feature, index));
    }
    return std::nullopt;
}

// Returns 0 or the errno of the first failed write. The descriptor stays open, and close syncs and
// closes it.
int Writer::writeFile(int fd, const std::string* p21Data) const
{
    // Written a megabyte at a time rather than built whole: a large drawing
    // would otherwise need its file's size again in memory.
    constexpr std::size_t chunk = std::size_t(1) << 20;
    std::string out;
    out.reserve(chunk + 4096);
    int error = 0;
    // Writes the buffer once it holds more than the given number of bytes; flush(0) writes
    // whatever is there. After an error nothing more is written, so the first errno is the one
    // returned.
    const auto flush = [&](std::size_t above) {
        if (out.size() > above && error == 0) {
            error = writeAll(fd, out);
            out.clear();
        }
    };

    out += "ISO-10303-21;\r\nHEADER;\r\n";
    out += p21Data ? "FILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\r\n"
                   : "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\n";
    out += "FILE_NAME(" + sfc::headerString(baseName(m_path)) + "," +
           sfc::headerString(timeStamp()) + ",(" + sfc::headerString(m_header.author) + "),(" +
           sfc::headerString(m_header.organization) + ")," + sfc::headerString(m_header.version) +
           "," + sfc::headerString(m_header.translator) + ",'');\r\n";
    out += "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";

    // The data section already exists as one string, so it goes to the descriptor directly instead
    // of through the buffer. The header must be flushed before it to keep the order.
    if (p21Data) {
        flush(0);
        if (error == 0)
            error = writeAll(fd, *p21Data);
        out = "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
        flush(0);
        return error;
    }

    long id = 0;
    const auto block = [&](std::string_view text, std::string_view mark) {
        // Instance numbers go up in tens through the whole file: the first block is #10, the
        // second #20.
        id += 10;
        out += "/*";
        out += mark;
        out += "\r\n#";
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, id).ptr);
        out += " = ";
        out += text;
        out += "\r\n";
        out += mark;
        out += "*/\r\n\r\n";
        flush(chunk);
    };
    const auto blocks = [&](const Blocks& b) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < b.ends.size(); ++i) {
            // With ends 2 and 5, the first block is bytes 0 to 1 and the second bytes 2 to 4.
            block(std::string_view(b.text).substr(start, b.ends[i] - start), b.marks[i]);
            start = b.ends[i];
        }
    };
    using T = TableType;
    // Layers are left out here and written after the assemblies, at the end of the data section.
    for (const T type : {T::PredefinedColour, T::UserColour, T::PredefinedLinetype, T::UserLinetype,
                         T::LineWidth, T::TextFont})
        blocks(m_tables[int(type) - 1]);
    // Two passes: figures and curves in the order they were given, then the sheet, wherever it
    // stood among the calls. The figures a sheet places are therefore defined before it.
    for (const bool sheet : {false, true}) {
        for (const Assembly& assembly : m_assemblies) {
            if (assembly.sheet != sheet)
                continue;
            // Features come before the record of their assembly, which closes the group, although
            // the caller gave that record first.
            blocks(assembly.features);
            block(assembly.record, "SXF");
        }
    }
    blocks(m_tables[int(T::Layer) - 1]);
    out += "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    flush(0);
    return error;
}

std::optional<Error> Writer::close()
{
    if (!m_open)
        return Error{"close", "the writer is not open", 0, 0};
    // Cleared before anything can fail, so whatever the outcome, a new drawing starts with open.
    m_open = false;
    if (m_failure) {
        // Built before the reset, which clears m_failure.
        Error error{"close",
                    "nothing written: " + m_failure->call + " failed: " + m_failure->message, 0, 0};
        *this = {};
        return error;
    }
    // Possible only now that all curves are known: with two curves in the file, an area naming
    // curve 3 ends here.
    if (std::size_t(m_highestCurve) > m_curveCount) {
        Error error{"close",
                    "nothing written: an area names composite curve " +
                        std::to_string(m_highestCurve) + ", which the file does not hold",
                    0, 0};
        *this = {};
        return error;
    }
    // Copied because the reset below clears m_path, while the rename and the messages still need
    // it.
    const std::string path = m_path;
    std::optional<std::string> p21Data;
    if (m_p21) {
        p21Data.emplace();
        // Rendered whole before any file is created, so a fault here leaves the disk untouched.
        if (auto fault = m_p21->write(*p21Data)) {
            *this = {};
            return Error{"close", "nothing written: " + *fault, 0, 0};
        }
    }

    // The new file replaces the old one only once it is whole on disk.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Next to the target, since rename works only within one file system: "plan.sfc" with
        // process 4711 gives "plan.sfc.4711-0.tmp".
        temporary =
            path + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        // O_EXCL makes the call fail when the name exists, so no other file is overwritten. Only
        // that case is worth another attempt with the next number; other errors end the loop.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        // Saved at once, as the reset that follows may change errno.
        const int error = errno;
        *this = {};
        return Error{"close", "cannot create " + temporary + ": " + std::strerror(error), 0, 0};
    }
    // Needs the collected records, so it runs before the reset, which then frees them ahead of the
    // slow sync.
    int error = writeFile(fd, p21Data ? &*p21Data : nullptr);
    *this = {};
    // Syncing before the rename keeps the target name from pointing at data that has not reached
    // the disk.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Closed after a failed write too, but an earlier error is the one reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // rename swaps the name in one step, so a reader of the path finds either the old file or the
    // complete new one.
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    // Whichever step failed, the file formerly at path is still there, and only the temporary one
    // is removed.
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Error{"close", "cannot write " + path + ": " + std::strerror(error), 0, 0};
    }
    return std::nullopt;
}

} // namespace sxf
