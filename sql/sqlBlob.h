#pragma once

#include <memory>

/// An owned copy of the bytes of a BLOB value.
class sqlBlob
{
public:
    sqlBlob() = default;
    sqlBlob(const void* data, int size);
    sqlBlob(const sqlBlob& other);
    sqlBlob& operator=(const sqlBlob& other);
    virtual ~sqlBlob() = default;

    int size() const { return size_; }
    const unsigned char* data() const { return data_.get(); }
    /// Copies the first min(size, capacity) bytes and returns that count.
    int copy_to(void* buffer, int capacity) const;

private:
    std::unique_ptr<unsigned char[]> data_;
    int size_ = 0;
};
