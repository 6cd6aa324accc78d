#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A fuzz target's entry, written `TRALM_FUZZ_TARGET(name) { ... }` with the
// parameters `data` and `size`. Under libFuzzer each target is its own program
// and this is LLVMFuzzerTestOneInput; otherwise all targets share one program
// that runs a named target over stored inputs, which links once instead of once
// a target.
#ifdef TRALM_LIBFUZZER
#define TRALM_FUZZ_TARGET(name)                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define TRALM_FUZZ_TARGET(name)                                                                    \
    static int tralmFuzzTarget_##name(const uint8_t* data, size_t size);                           \
    [[maybe_unused]] static const bool tralmFuzzRegistered_##name =                                \
        fuzz::registerTarget(#name, tralmFuzzTarget_##name);                                       \
    static int tralmFuzzTarget_##name(const uint8_t* data, size_t size)
#endif

// What the fuzz targets share: the bytes as a QByteArray without a copy, a
// check that aborts (which libFuzzer and the stored-input driver both report
// as a failure, with the input), and exact comparison of read values.
namespace fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// Enters a target under its name for the stored-input program; answers true.
bool registerTarget(const char* name, Target target);

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Takes values off the input in turn; past its end every value is zero and every run empty.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_at >= m_size; }
    template <class T> T take()
    {
        T value{};
        const size_t n = std::min(sizeof value, m_size - m_at);
        std::memcpy(&value, m_data + m_at, n);
        m_at += n;
        return value;
    }
    // A run of bytes as long as the next byte says (below `limit`), cut at the input's end.
    QByteArray bytes(unsigned limit = 256)
    {
        const size_t n = std::min<size_t>(take<uint8_t>() % limit, m_size - m_at);
        QByteArray result(reinterpret_cast<const char*>(m_data + m_at), qsizetype(n));
        m_at += n;
        return result;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

[[noreturn]] void failCheck(const char* what, const QString& detail = {});

// The input written to a file at the path (checked); for readers of files.
void writeInputFile(const QString& path, const QByteArray& input);
// The bytes of a file; empty when it cannot be read.
QByteArray bytesOfFile(const QString& path);

inline void check(bool condition, const char* what, const QString& detail = {})
{
    if (!condition)
        failCheck(what, detail);
}

// Same types all the way down (QVariant's own == lets qint64 5 equal 5.0) and
// reals by their bits, so that NaN equals NaN; empty when they match, else
// the path to the first difference.
QString difference(const QVariant& a, const QVariant& b);

// A value read from outside input writes back (write(value, error)) and reads
// again (read(written, error)) to the same value.
template <class Write, class Read> void checkRewrite(const QVariant& value, Write write, Read read)
{
    QString error;
    const auto written = write(value, error);
    check(error.isEmpty(), "a value read writes back", error);
    const QVariant back = read(written, error);
    check(error.isEmpty(), "what was written reads", error);
    const QString d = difference(value, back);
    check(d.isEmpty(), "the same value reads back", d);
}

} // namespace fuzz
