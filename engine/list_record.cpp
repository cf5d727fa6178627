// list_record.cpp - the file sink of list-directed records.
#include "list_record.h"

#include "records/run_end.h"

namespace morv {

void FileTextSink::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw RunError("Error writing file " + name_);
}

}  // namespace morv
