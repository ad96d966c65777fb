#include "hdf5_file.hpp"

#include <hdf5_hl.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "support/errors.hpp"
#include "support/text.hpp"

namespace command::hdf5 {

namespace {

[[noreturn]] void fail(const std::string& what) { throw support::Failure("HDF5: cannot " + what); }

// Variable-length UTF-8 strings.
Handle text_type() {
    Handle type(H5Tcopy(H5T_C_S1), H5Tclose, "make a string type");
    check(H5Tset_size(type.id(), H5T_VARIABLE), "make a string type");
    check(H5Tset_cset(type.id(), H5T_CSET_UTF8), "make a string type");
    return type;
}

Handle space_of(const std::vector<hsize_t>& shape) {
    return Handle(H5Screate_simple(static_cast<int>(shape.size()), shape.data(), nullptr), H5Sclose,
                  "make a dataspace");
}

// The elements [first, first + count) of a row-major array of `shape` as a
// union of a few boxes: at each step the largest block of whole inner
// extents that starts at `first` and fits in what is left.
void select_range(const Handle& space, const std::vector<hsize_t>& shape, hsize_t first, hsize_t count) {
    const std::size_t rank = shape.size();
    std::vector<hsize_t> step(rank, 1);
    for (std::size_t j = rank - 1; j > 0; --j) step[j - 1] = step[j] * shape[j];
    const hsize_t end = first + count;
    bool any = false;
    for (hsize_t at = first; at < end;) {
        std::size_t j = 0;
        while (at % step[j] != 0 || step[j] > end - at) ++j;
        std::vector<hsize_t> start(rank), extent(rank, 1);
        for (std::size_t k = 0; k < rank; ++k) start[k] = (at / step[k]) % shape[k];
        const hsize_t blocks = std::min(shape[j] - start[j], (end - at) / step[j]);
        extent[j] = blocks;
        for (std::size_t k = j + 1; k < rank; ++k) extent[k] = shape[k];
        check(H5Sselect_hyperslab(space.id(), any ? H5S_SELECT_OR : H5S_SELECT_SET, start.data(), nullptr,
                                  extent.data(), nullptr),
              "select part of a dataset");
        any = true;
        at += blocks * step[j];
    }
}

std::vector<hsize_t> shape_of(const Handle& dataset, Handle& space) {
    space = Handle(H5Dget_space(dataset.id()), H5Sclose, "read the shape of a dataset");
    const int rank = H5Sget_simple_extent_ndims(space.id());
    if (rank < 1) fail("read the shape of a dataset");
    std::vector<hsize_t> shape(static_cast<std::size_t>(rank));
    H5Sget_simple_extent_dims(space.id(), shape.data(), nullptr);
    return shape;
}

template <class Element>
void write_range(const Handle& dataset, hid_t type, hsize_t first, hsize_t count, const Element* data) {
    if (count == 0) return;
    Handle file_space;
    const std::vector<hsize_t> shape = shape_of(dataset, file_space);
    select_range(file_space, shape, first, count);
    const Handle memory = space_of({count});
    check(H5Dwrite(dataset.id(), type, memory.id(), file_space.id(), H5P_DEFAULT, data), "write a dataset");
}

}  // namespace

Handle::Handle(hid_t id, Close close, const std::string& what) : id_(id), close_(close) {
    if (id < 0) fail(what);
}

Handle::Handle(Handle&& other) noexcept
    : id_(std::exchange(other.id_, H5I_INVALID_HID)), close_(std::exchange(other.close_, nullptr)) {}

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        if (close_ && id_ >= 0) close_(id_);
        id_ = std::exchange(other.id_, H5I_INVALID_HID);
        close_ = std::exchange(other.close_, nullptr);
    }
    return *this;
}

Handle::~Handle() {
    if (close_ && id_ >= 0) close_(id_);
}

void Handle::close(const std::string& what) {
    const hid_t id = std::exchange(id_, H5I_INVALID_HID);
    if (close_ && id >= 0) check(close_(id), what);
}

void check(herr_t status, const std::string& what) {
    if (status < 0) fail(what);
}

Handle create_file(const std::string& path) {
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    return Handle(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT), H5Fclose,
                  "create " + support::text::quoted(path));
}

Handle create_group(const Handle& parent, const std::string& name) {
    return Handle(H5Gcreate2(parent.id(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), H5Gclose,
                  "create the group " + support::text::quoted(name));
}

Handle create_numbers(const Handle& parent, const std::string& name, const std::vector<hsize_t>& shape) {
    const Handle space = space_of(shape);
    const Handle properties(H5Pcreate(H5P_DATASET_CREATE), H5Pclose, "make dataset properties");
    const double missing = std::numeric_limits<double>::quiet_NaN();
    check(H5Pset_fill_value(properties.id(), H5T_NATIVE_DOUBLE, &missing), "set a fill value");
    return Handle(H5Dcreate2(parent.id(), name.c_str(), H5T_IEEE_F64LE, space.id(), H5P_DEFAULT, properties.id(),
                             H5P_DEFAULT),
                  H5Dclose, "create the dataset " + support::text::quoted(name));
}

Handle create_texts(const Handle& parent, const std::string& name, const std::vector<hsize_t>& shape) {
    const Handle space = space_of(shape);
    const Handle type = text_type();
    return Handle(H5Dcreate2(parent.id(), name.c_str(), type.id(), space.id(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                  H5Dclose, "create the dataset " + support::text::quoted(name));
}

Handle create_growing_texts(const Handle& parent, const std::string& name) {
    const hsize_t none = 0, unlimited = H5S_UNLIMITED, chunk = 1024;
    const Handle space(H5Screate_simple(1, &none, &unlimited), H5Sclose, "make a dataspace");
    const Handle properties(H5Pcreate(H5P_DATASET_CREATE), H5Pclose, "make dataset properties");
    check(H5Pset_chunk(properties.id(), 1, &chunk), "set a chunk size");
    const Handle type = text_type();
    return Handle(H5Dcreate2(parent.id(), name.c_str(), type.id(), space.id(), H5P_DEFAULT, properties.id(),
                             H5P_DEFAULT),
                  H5Dclose, "create the dataset " + support::text::quoted(name));
}

void append_texts(const Handle& dataset, const std::vector<std::string>& values) {
    if (values.empty()) return;
    Handle space;
    const hsize_t held = shape_of(dataset, space).front();
    const hsize_t grown = held + values.size();
    check(H5Dset_extent(dataset.id(), &grown), "extend a dataset");
    write_texts(dataset, held, values);
}

void write_numbers(const Handle& dataset, hsize_t first, const std::vector<double>& values) {
    write_range(dataset, H5T_NATIVE_DOUBLE, first, values.size(), values.data());
}

void write_texts(const Handle& dataset, hsize_t first, const std::vector<std::string>& values) {
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::string& v : values) pointers.push_back(v.c_str());
    const Handle type = text_type();
    write_range(dataset, type.id(), first, pointers.size(), pointers.data());
}

void set_text_attribute(const Handle& object, const std::string& name, const std::string& value) {
    const Handle type = text_type();
    const Handle space(H5Screate(H5S_SCALAR), H5Sclose, "make a dataspace");
    const Handle attribute(H5Acreate2(object.id(), name.c_str(), type.id(), space.id(), H5P_DEFAULT, H5P_DEFAULT),
                           H5Aclose, "create the attribute " + support::text::quoted(name));
    const char* text = value.c_str();
    check(H5Awrite(attribute.id(), type.id(), &text), "write the attribute " + support::text::quoted(name));
}

void make_scale(const Handle& scale, const std::string& name) {
    check(H5DSset_scale(scale.id(), name.c_str()), "make " + support::text::quoted(name) + " a dimension scale");
}

void attach_scale(const Handle& dataset, const Handle& scale, unsigned dimension) {
    check(H5DSattach_scale(dataset.id(), scale.id(), dimension), "attach a dimension scale");
}

}  // namespace command::hdf5
