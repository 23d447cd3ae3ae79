#pragma once

#include <concepts>
#include <cstddef>

namespace Core
{
// Pointer<U> becomes a Pointer<T> only where U* converts to T*.
template <class U, class T>
concept ConvertsTo = std::convertible_to<U*, T*>;

// Intrusive counted pointer: counts the new object before releasing the old
// one, so assigning an object that only the old one keeps alive is safe.
template <class T> class Pointer
{
public:
    Pointer() = default;
    Pointer(std::nullptr_t) {}
    Pointer(T* object) : object(object) { AddRef(object); }
    Pointer(const Pointer& other) : object(other.object) { AddRef(object); }
    // Constrained: offering every Pointer<U> as a Pointer<T> would make comparing
    // a base pointer with a derived one ambiguous (the reversed comparison
    // would convert too).
    template <ConvertsTo<T> U> Pointer(const Pointer<U>& other) : object(other.Get()) { AddRef(object); }
    ~Pointer() { Drop(object); }

    Pointer& operator=(const Pointer& other) { return Assign(other.object); }
    Pointer& operator=(T* other) { return Assign(other); }
    template <ConvertsTo<T> U> Pointer& operator=(const Pointer<U>& other) { return Assign(other.Get()); }

    // Exchanges the two objects without touching their counts.
    void Swap(Pointer& other) noexcept
    {
        T* held = object;
        object = other.object;
        other.object = held;
    }

    T* Get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }
    bool operator==(const Pointer& other) const { return object == other.object; }
    bool operator==(const T* other) const { return object == other; }

private:
    Pointer& Assign(T* other)
    {
        if (other == object)
            return *this;
        AddRef(other);
        T* old = object;
        object = other;
        Drop(old);
        return *this;
    }
    static void AddRef(T* o)
    {
        if (o)
            o->AddReference();
    }
    static void Drop(T* o)
    {
        if (o)
            o->Release();
    }

    T* object = nullptr;
};
} // namespace Core
