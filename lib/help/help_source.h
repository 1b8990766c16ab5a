// A help file as the reader sees it: a bounded run of bytes that can be read at any offset.
// Lookups never trust an offset from the file; every read is checked against the real size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qrv::help {

class HelpSource {
public:
    virtual ~HelpSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads up to out.size() bytes at `offset`; returns how many were read (0 past the end).
    virtual std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> out) = 0;

    // Whole-width reads: nullopt when the bytes are not all there.
    std::optional<std::uint8_t> byte_at(std::uint64_t offset);
    std::optional<std::uint16_t> u16_at(std::uint64_t offset);
    std::optional<std::uint32_t> u32_at(std::uint64_t offset);
    bool read_exact(std::uint64_t offset, std::span<std::uint8_t> out);
};

// A help file held in memory (tests, the fuzz target).
class MemorySource final : public HelpSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    MemorySource(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    std::vector<std::uint8_t> bytes_;
};

// A help file opened for reading ("rb") on the host.
class FileSource final : public HelpSource {
public:
    // nullptr when the file cannot be opened; `error` then holds the system's reason.
    static std::unique_ptr<FileSource> open(const std::string& path, std::string* error = nullptr);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    std::uint64_t size() const override { return size_; }
    std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    FileSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
    std::FILE* file_;
    std::uint64_t size_;
};

} // namespace qrv::help
