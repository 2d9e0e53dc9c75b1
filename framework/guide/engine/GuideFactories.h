#pragma once
// The three factories through which guide tables make their objects: commands,
// triggers and runtime parameters, each by the unqualified class name written
// in the cells. Only registered classes can be made (nothing is looked up by
// reflection); the guide manager registers the framework's classes when it is
// made and a game adds its own (GuideMgr::RegisterGuideCommand and the rest).
//
// A name keeps its first creator: a second registration is refused with the
// warning "Already Add Creator for :" and the name. Create answers null for a
// name without a creator, and when the creator throws (logged). Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/app/Singleton.h"
#include "framework/guide/engine/AbstractGuideCommand.h"
#include "framework/guide/engine/GuideInterfaces.h"

namespace Ostra {

template <class Product>
class GuideFactory {
public:
    using Creator = std::function<Product()>;

    // False, with the warning, when the name has a creator already.
    bool RegisterCreator(std::string_view name, Creator creator);
    Product Create(std::string_view name) const;
    bool Contains(std::string_view name) const { return m_CreatorMap.find(name) != m_CreatorMap.end(); }

protected:
    std::map<std::string, Creator, std::less<>> m_CreatorMap;
};

class GuideCommandFactory : public TSingleton<GuideCommandFactory>,
                            public GuideFactory<std::unique_ptr<AbstractGuideCommand>> {
public:
    using GuideCommandCreator = Creator;
};

class GuideTriggerFactory : public TSingleton<GuideTriggerFactory>, public GuideFactory<std::unique_ptr<ITrigger>> {
public:
    using GuideTriggerCreator = Creator;
};

// Runtime parameters are shared: one object of a CommonParam cell may be
// referred to by several triggers and commands of the row.
class RuntimeParamFactory : public TSingleton<RuntimeParamFactory>,
                            public GuideFactory<std::shared_ptr<IRuntimeParam>> {
public:
    using RuntimeParamCreator = Creator;
};

extern template class GuideFactory<std::unique_ptr<AbstractGuideCommand>>;
extern template class GuideFactory<std::unique_ptr<ITrigger>>;
extern template class GuideFactory<std::shared_ptr<IRuntimeParam>>;

}  // namespace Ostra
