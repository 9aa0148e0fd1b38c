/*
 * Holds each blob's bytes in a buffer of its own, so they outlive the memory they were copied
 * from.
 */
#include "sqlBlob.h"

#include <algorithm>
#include <cstring>

sqlBlob::sqlBlob(const void* data, int size)
{
    if (data != nullptr && size > 0)
    {
        data_.reset(new unsigned char[size]);
        std::memcpy(data_.get(), data, size);
        size_ = size;
    }
}

sqlBlob::sqlBlob(const sqlBlob& other) : sqlBlob(other.data(), other.size()) {}

sqlBlob& sqlBlob::operator=(const sqlBlob& other)
{
    if (this != &other)
    {
        // Copied before anything changes: if the allocation throws, the old bytes and size remain.
        sqlBlob copy(other);
        data_ = std::move(copy.data_);
        size_ = copy.size_;
    }
    return *this;
}

int sqlBlob::copy_to(void* buffer, int capacity) const
{
    // A negative capacity gives 0.
    const int count = std::max(0, std::min(size_, capacity));
    if (count > 0)
    {
        std::memcpy(buffer, data_.get(), count);
    }
    return count;
}
