#pragma once

// A thin layer over the HDF5 C library for writing tables: handles that close
// themselves, failures as exceptions, and the few kinds of data a table
// holds (doubles, UTF-8 strings, text attributes, dimension scales).
#include <hdf5.h>

#include <cstddef>
#include <string>
#include <vector>

namespace command::hdf5 {

// An HDF5 identifier closed by `close` when the handle goes.
class Handle {
public:
    using Close = herr_t (*)(hid_t);

    Handle() = default;
    // Takes `id` (a failure, below 0, is thrown as support::Failure naming `what`).
    Handle(hid_t id, Close close, const std::string& what);
    Handle(Handle&& other) noexcept;
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

    hid_t id() const { return id_; }
    // Closes now, a failure thrown (a file's last data reach the disk here).
    void close(const std::string& what);

private:
    hid_t id_ = H5I_INVALID_HID;
    Close close_ = nullptr;
};

// Throws support::Failure naming `what` when `status` is a failure.
void check(herr_t status, const std::string& what);

// A file made anew at `path` (an existing one is replaced). The library's
// own printing of errors is turned off: failures come back as exceptions.
Handle create_file(const std::string& path);

Handle create_group(const Handle& parent, const std::string& name);

// A dataset of doubles of the given shape (row-major), holding NaN until written.
Handle create_numbers(const Handle& parent, const std::string& name, const std::vector<hsize_t>& shape);
// A dataset of UTF-8 strings of the given shape.
Handle create_texts(const Handle& parent, const std::string& name, const std::vector<hsize_t>& shape);

// A one-dimensional dataset of UTF-8 strings that starts empty and grows.
Handle create_growing_texts(const Handle& parent, const std::string& name);
void append_texts(const Handle& dataset, const std::vector<std::string>& values);

// The elements [first, first + count) of a dataset in row-major order.
void write_numbers(const Handle& dataset, hsize_t first, const std::vector<double>& values);
void write_texts(const Handle& dataset, hsize_t first, const std::vector<std::string>& values);

// A UTF-8 text attribute.
void set_text_attribute(const Handle& object, const std::string& name, const std::string& value);

// Makes `scale` a dimension scale named `name` and attaches it to dimension
// `dimension` of `dataset`.
void make_scale(const Handle& scale, const std::string& name);
void attach_scale(const Handle& dataset, const Handle& scale, unsigned dimension);

}  // namespace command::hdf5
