#pragma once
// Objects made by type name come only from an explicit list of allowed types:
//
//   Registry<Behaviour>::Global().Add<Mover>();        // name "Mover"
//   auto b = Registry<Behaviour>::Global().Create("Mover");
//
// Registries are filled at start-up and used on the main thread.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/Behaviour.h"
#include "platform/scene/TypeName.h"

namespace Hostrun {

template <class Base>
class Registry {
public:
    using Creator = std::unique_ptr<Base> (*)();
    using Copier = std::unique_ptr<Base> (*)(const Base&);

    static Registry& Global() {
        static Registry registry;
        return registry;
    }

    // Allows T under `name` (its plain class name by default). Adding the same
    // type again does nothing; another type under a taken name is a fault.
    template <class T>
    void Add(std::string_view name = TypeNameOf<T>()) {
        static_assert(std::is_base_of_v<Base, T> && std::is_default_constructible_v<T>);
        Copier copier = nullptr;
        if constexpr (std::is_copy_constructible_v<T>) copier = &CopyAs<T>;
        Insert(std::string(name), typeid(T), &MakeAs<T>, copier);
    }

    // A new object of the type allowed under `name`, or null.
    std::unique_ptr<Base> Create(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.create();
    }
    // A copy of `object` as its own dynamic type; null when that type is not
    // registered or cannot be copied.
    std::unique_ptr<Base> Copy(const Base& object) const {
        auto it = byType_.find(typeid(object));
        return it == byType_.end() || !it->second->copy ? nullptr : it->second->copy(object);
    }
    bool Contains(std::string_view name) const { return byName_.find(name) != byName_.end(); }

private:
    struct Entry {
        std::type_index type;
        Creator create;
        Copier copy;
    };

    template <class T>
    static std::unique_ptr<Base> MakeAs() {
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // Behaviours made by name must copy with their scenit too.
            return std::unique_ptr<Base>(static_cast<T*>(MakeBehaviour<T>().release()));
        } else {
            return std::make_unique<T>();
        }
    }
    template <class T>
    static std::unique_ptr<Base> CopyAs(const Base& object) {
        return std::make_unique<T>(static_cast<const T&>(object));
    }

    void Insert(std::string name, const std::type_info& type, Creator create, Copier copy) {
        if (auto it = byName_.find(name); it != byName_.end()) {
            if (it->second.type == type) return;
            throw std::logic_error("Registry: the name \"" + name + "\" is taken by another type");
        }
        auto it = byName_.emplace(std::move(name), Entry{type, create, copy}).first;
        byType_.emplace(type, &it->second);
    }

    std::map<std::string, Entry, std::less<>> byName_;
    std::unordered_map<std::type_index, const Entry*> byType_;
};

}  // namespace Hostrun
