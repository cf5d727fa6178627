// text_file.cpp - reading and atomic writing of the front end's text files.
#include "text/text_file.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "text/cp932.h"

namespace morv::text {

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string cur;
    bool open = false;  // a line has begun and not yet ended
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            cur += c;
            open = true;
        }
    }
    if (open) lines.push_back(cur);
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
