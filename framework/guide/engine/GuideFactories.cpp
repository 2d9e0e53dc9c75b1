/*
 * Maps names to creators for commands, triggers and runtime parameters. Create answers null for an
 * unknown name, an empty creator and a creator that throws a std::exception alike, so callers need
 * only one check.
 */
#include "framework/guide/engine/GuideFactories.h"

#include <exception>

#include "framework/core/log/Log.h"

namespace Ostra {

template <class Product>
bool GuideFactory<Product>::RegisterCreator(std::string_view name, Creator creator) {
    // The first registration of a name wins; a later creator is dropped.
    if (m_CreatorMap.find(name) != m_CreatorMap.end()) {
        Log::w("Already Add Creator for :" + std::string(name));
        return false;
    }
    m_CreatorMap.emplace(std::string(name), std::move(creator));
    return true;
}

template <class Product>
Product GuideFactory<Product>::Create(std::string_view name) const {
    auto it = m_CreatorMap.find(name);
    if (it == m_CreatorMap.end() || !it->second) return nullptr;
    try {
        return it->second();
    } catch (const std::exception& e) {
        Log::e(e);
        return nullptr;
    }
}

// The template's members are defined in this source file, so a further product type needs its own
// line here to link.
template class GuideFactory<std::unique_ptr<AbstractGuideCommand>>;
template class GuideFactory<std::unique_ptr<ITrigger>>;
template class GuideFactory<std::shared_ptr<IRuntimeParam>>;

}  // namespace Ostra
