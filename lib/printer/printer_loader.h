// Loading the installed driver: the record QRVdrvr of the data file becomes the current driver,
// or the built-in driver stays current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qrv {

inline constexpr std::string_view kDriverTag = "QRVdrvr";

// Where the loader reads the record from: the data file, opened read-only.
class DriverRecordSource {
public:
    virtual ~DriverRecordSource() = default;
    virtual bool open() = 0;
    // Offset of the record with the tag, or -1 when there is none.
    virtual std::int64_t find(std::string_view tag) = 0;
    virtual bool seek(std::int64_t offset) = 0;
    // Bytes read, fewer at the end or on an error.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t count) = 0;
    virtual void close() = 0;
};

// DATA.QRV by its DOS path, walked record by record.
class DataFileSource final : public DriverRecordSource {
public:
    explicit DataFileSource(std::string dos_path);
    ~DataFileSource() override;
    DataFileSource(const DataFileSource&) = delete;
    DataFileSource& operator=(const DataFileSource&) = delete;
    bool open() override;
    std::int64_t find(std::string_view tag) override;
    bool seek(std::int64_t offset) override;
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;
    void close() override;

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

// Result codes of prn_load_driver.
enum : int {
    PRN_LOAD_OK = 0,
    PRN_LOAD_NO_MEMORY = 1,  // or the driver refused its work size
    PRN_LOAD_NO_DRIVER = 2,  // no data file or no QRVdrvr record
    PRN_LOAD_READ_ERROR = 3, // short read, or an image that is not a usable driver
};

// Loads the installed driver; on any non-zero result the built-in driver is current.
int prn_load_driver(DriverRecordSource& source);
// The same from DATA.QRV in the data directory.
int prn_load_driver();

// The same, after telling the user about codes 1 and 3 ("Unable to allocate memory for printer
// driver.", "Error reading printer driver.") through the message routine, which by default is
// the library's error box.
int prn_load_driver_checked(DriverRecordSource& source);
int prn_load_driver_checked();
void prn_set_load_message(void (*show)(const char* text));

} // namespace qrv
