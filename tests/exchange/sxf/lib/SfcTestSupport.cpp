#include "SfcTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sfctest {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sfc-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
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

void setText(char (&field)[SXFTextFieldSize], std::string_view text)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

std::string sfcFile(std::string_view blocks, bool end)
{
    std::string text = "ISO-10303-21;\n"
                       "HEADER;\n"
                       "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\n"
                       "FILE_NAME('t.sfc','2026-01-01T00:00:00',('a'),('o'),'v$$3.1','t','');\n"
                       "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\n"
                       "ENDSEC;\n"
                       "DATA;\n";
    text += blocks;
    if (end)
        text += "ENDSEC;\nEND-ISO-10303-21;\n";
    return text;
}

} // namespace sfctest
