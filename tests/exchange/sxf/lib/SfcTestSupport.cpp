/*
 * Helpers shared by the SFC tests: a temporary folder, reading and writing of whole files, and
 * minimal STEP files built around given data. The folder exists as long as its object. sfcFile and
 * p21File differ only in the mode and file name they pass to stepFile.
 */
#include "SfcTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sfctest {

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the six X in place, so it needs a writable string, which then holds the
    // folder's real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "sfc-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Taking an error code keeps remove_all from throwing file system errors out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream file(path, std::ios::binary);
    file.write(text.data(), std::streamsize(text.size()));
}

void expectOk(const std::optional<sxf::Error>& error)
{
    EXPECT_FALSE(error) << (error ? error->text() : "");
}

void setText(char (&field)[SXFTextFieldSize], std::string_view text)
{
    // Clears the whole field first, so no old bytes remain behind a shorter text. Longer texts are
    // cut to leave one byte for the closing zero.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

namespace {

std::string stepFile(std::string_view mode, std::string_view name, std::string_view data, bool end)
{
    std::string text = "ISO-10303-21;\n"
                       "HEADER;\n"
                       "FILE_DESCRIPTION(('SCADEC level2 ";
    text += mode;
    text += "'),'2;1');\nFILE_NAME('";
    text += name;
    text += "','2026-01-01T00:00:00',('a'),('o'),'v$$3.1','t','');\n"
            "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\n"
            "ENDSEC;\n"
            "DATA;\n";
    text += data;
    // Without the end, a test can stop in the middle of a block or string.
    if (end)
        text += "ENDSEC;\nEND-ISO-10303-21;\n";
    return text;
}

} // namespace

std::string sfcFile(std::string_view blocks, bool end)
{
    return stepFile("feature_mode", "t.sfc", blocks, end);
}

std::string p21File(std::string_view instances, bool end)
{
    return stepFile("AP202_mode", "t.p21", instances, end);
}

} // namespace sfctest
