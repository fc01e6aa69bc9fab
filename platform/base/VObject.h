// The object base of the class library and its class registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class VObject;

// One registered class: its name, object size, base classes and creator.
class VClass {
public:
    using Creator = VObject* (*)();

    VClass(const char* name, size_t size, std::initializer_list<VClass*> bases, Creator creator);
    ~VClass();
    VClass(const VClass&) = delete;
    VClass& operator=(const VClass&) = delete;

    const char* name() const { return className.c_str(); }
    size_t size() const { return objectSize; }
    const std::vector<VClass*>& bases() const { return baseClasses; }
    // A new instance by the default constructor; null for an abstract class.
    VObject* create() const { return creator ? creator() : nullptr; }
    bool isA(const VClass* other) const;

    static VClass* find(const char* name);

private:
    std::string className;
    size_t objectSize;
    std::vector<VClass*> baseClasses;
    Creator creator;
};

class VObject {
public:
    VObject() = default;
    VObject(const VObject&) = default;
    VObject& operator=(const VObject&) = default;
    virtual ~VObject() = default;

    static VClass& classRecord();
    virtual VClass* iam() const;
    // Destroys and deletes the object; always 1.
    virtual bool free();
    virtual void reset() {}
    virtual bool copyTo(VObject* other) const;
    virtual bool isEqual(const VObject* other) const { return other == this; }
    // Negative, 0 or positive, as this object sorts before, with or after the other.
    virtual int compare(const VObject* other) const;
    virtual uint32_t hash() const;

    bool isA(const VClass& cls) const { return iam()->isA(&cls); }
};

// Inside a class: the class record and the overrides of iam and free.
#define V_DECLARE_CLASS(Name)                                                                      \
public:                                                                                            \
    static VClass& classRecord();                                                                  \
    VClass* iam() const override {                                                                 \
        return &classRecord();                                                                     \
    }                                                                                              \
    bool free() override {                                                                         \
        delete this;                                                                               \
        return true;                                                                               \
    }

// In the source file: the registration, at static initialisation.
#define V_DEFINE_CLASS(Name, ...)                                                                  \
    VClass& Name::classRecord() {                                                                  \
        static VClass record(#Name, sizeof(Name), {V_BASES_(__VA_ARGS__)},                         \
                             []() -> VObject* { return new Name; });                               \
        return record;                                                                             \
    }                                                                                              \
    static VClass& Name##_registered_ = Name::classRecord();

// As V_DEFINE_CLASS for a class that makes no instances of its own.
#define V_DEFINE_ABSTRACT_CLASS(Name, ...)                                                         \
    VClass& Name::classRecord() {                                                                  \
        static VClass record(#Name, sizeof(Name), {V_BASES_(__VA_ARGS__)}, nullptr);               \
        return record;                                                                             \
    }                                                                                              \
    static VClass& Name##_registered_ = Name::classRecord();

#define V_BASE_(B) &B::classRecord()
#define V_BASES_1(a) V_BASE_(a)
#define V_BASES_2(a, b) V_BASE_(a), V_BASE_(b)
#define V_BASES_3(a, b, c) V_BASE_(a), V_BASE_(b), V_BASE_(c)
#define V_PICK_(_1, _2, _3, N, ...) N
#define V_BASES_(...) V_PICK_(__VA_ARGS__, V_BASES_3, V_BASES_2, V_BASES_1, )(__VA_ARGS__)
