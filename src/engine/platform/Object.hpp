#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace cl {

// Base of everything a scene owns. Its life token lets a Ref tell that it is gone.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    std::shared_ptr<void> life_ = std::make_shared<char>(0);
};

// dynamic_cast<T*>(o) for the scans that ask it of every component in a scene: whether a class
// is a T is worked out once per class (a small table keyed by the class's type_info) and kept,
// so the many misses cost a look-up instead of a walk through each class's bases.
template <class T, class From>
T* CastTo(From* o) {
    if (!o) return nullptr;
    struct Seen {
        const std::type_info* type;
        bool is;
    };
    static thread_local Seen seen[64];
    const std::type_info* type = &typeid(*o);
    Seen& s = seen[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (s.type != type) s = {type, dynamic_cast<T*>(o) != nullptr};
    return s.is ? dynamic_cast<T*>(o) : nullptr;
}

// A reference to a scene object that reads as none once the object is destroyed
// (or its scene unloaded), never as freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->LifeToken() : std::weak_ptr<void>{}) {}

    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

// Shared resources (materials, sprites, textures, clips). They live for the whole run,
// so changes to a shared material reach every scene, and plain pointers to them are safe.
class Asset {
public:
    explicit Asset(std::string name) : name(std::move(name)) {}
    virtual ~Asset() = default;
    std::string name;
    // Where its definition sits, for messages: "content/assets.json: /texture/Paint".
    std::string where;
};

}  // namespace cl
