// text_file.cpp - reading and atomic writing of the front end's text files.
#include "text/text_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "text/cp932.h"

namespace morv::text {

bool readLine(std::istream& in, std::string& line) {
    line.clear();
    using Traits = std::char_traits<char>;
    if (in.peek() == Traits::eof()) return false;
    for (;;) {
        const Traits::int_type c = in.get();
        if (c == Traits::eof() || c == '\n') break;
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            break;
        }
        line.push_back(Traits::to_char_type(c));
    }
    return true;
}

std::vector<std::string> splitLines(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::vector<std::string> lines;
    std::string line;
    while (readLine(in, line)) lines.push_back(line);
    return lines;
}

FileResult readFileBytes(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, "ファイルを開けません: " + path.string()};
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return {false, "ファイルを読み込めません: " + path.string()};
    return {};
}

FileResult readRawLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
    std::string bytes;
    FileResult r = readFileBytes(path, bytes);
    if (r) lines = splitLines(bytes);
    return r;
}

FileResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path tmp = path;
    tmp += ".tmp~";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return {false, "ファイルを作成できません: " + path.string()};
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return {false, "ファイルに書き込めません: " + path.string()};
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return {false, "ファイルを置き換えられません: " + path.string()};
    }
    return {};
}

std::string encodeLines(const std::vector<std::string>& utf8Lines) {
    std::string out;
    for (const std::string& line : utf8Lines) {
        out += toCp932(line);
        out += "\r\n";
    }
    return out;
}

}  // namespace morv::text
