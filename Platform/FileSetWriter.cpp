#include "Platform/FileSetWriter.h"

namespace kv {

FileSetWriter::~FileSetWriter() = default;

SafeFileWriter &FileSetWriter::add(const std::string &targetPath)
{
    files_.push_back({targetPath, std::make_unique<SafeFileWriter>(targetPath)});
    return *files_.back().writer;
}

bool FileSetWriter::add(const std::string &targetPath, std::string_view bytes)
{
    return add(targetPath).write(bytes);
}

bool FileSetWriter::commit()
{
    if (committed_) {
        error_ = "the files were committed already";
        return false;
    }
    committed_ = true;
    for (const File &file : files_)
        if (!file.writer->prepare())
            return fail(file, file.writer->error());
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (!files_[i].writer->commit())
            return fail(files_[i], files_[i].writer->error() +
                                       (i > 0 ? " (the files saved with it before it were replaced)" : ""));
    }
    files_.clear();
    return true;
}

bool FileSetWriter::fail(const File &file, const std::string &what)
{
    failedTarget_ = file.target;
    error_ = what;
    // Every temporary file goes now, not when the set does.
    files_.clear();
    return false;
}

} // namespace kv
