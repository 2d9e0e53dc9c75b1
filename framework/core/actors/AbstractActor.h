#pragma once
// The composition model: an actor is a scene component that owns an ordered
// list of components. Plain components (AbstractCom) are driven by the actor
// every frame, in descending comOrder; scene components (AbstractMonoCom) are
// driven by the engine and only wired up by the actor. Main thread only;
// exceptions from hooks reach the engine's call of the actor.
//
// A plain component is owned by its actor. One that is removed gets no
// further calls but lives on until the actor does, so that pointers handed
// out earlier (GetCom, module lookups) never dangle.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "framework/core/events/EventSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

class AbstractActor;

class ICom {
  public:
    virtual ~ICom() = default;
    virtual AbstractActor* actor() const = 0;
    virtual int32_t comOrder() const = 0;
    // Binds the component to its actor and wakes it.
    virtual void AwakeCom(AbstractActor* actor) = 0;
    virtual void OnComStart() = 0;
    virtual void OnComEnable() = 0;
    // Seconds of game time since the last frame.
    virtual void OnComUpdate(float dt) = 0;
    virtual void OnComLateUpdate(float dt) = 0;
    virtual void OnComDisable() = 0;
    virtual void DestroyCom() = 0;
};

struct ComOrderDefine {
    static constexpr int32_t FIRST = 0;
    static constexpr int32_t DEFAULT = 100;
    static constexpr int32_t LAST = 9999;
};

class AbstractCom : public ICom {
  public:
    AbstractActor* actor() const override { return m_Actor; }
    int32_t comOrder() const override { return ComOrderDefine::DEFAULT; }
    void AwakeCom(AbstractActor* actor) override;
    void OnComStart() override {}
    void OnComEnable() override {}
    void OnComUpdate(float /*dt*/) override {}
    void OnComLateUpdate(float /*dt*/) override {}
    void OnComDisable() override {}
    // Calls OnComDestroy and forgets the actor.
    void DestroyCom() override;

  protected:
    virtual void OnActorBind(AbstractActor* /*actor*/) {}
    virtual void OnComAwake() {}
    virtual void OnComDestroy() {}

  private:
    AbstractActor* m_Actor = nullptr;
};

class AbstractMonoCom : public Hostrun::Behaviour, public ICom {
  public:
    AbstractActor* actor() const override;
    int32_t comOrder() const override { return ComOrderDefine::DEFAULT; }
    void AwakeCom(AbstractActor* actor) override;
    void OnComStart() override {}
    void OnComEnable() override {}
    // A scene component gets its frames from the engine, never from its
    // actor: both throw std::logic_error.
    void OnComUpdate(float dt) override;
    void OnComLateUpdate(float dt) override;
    void OnComDisable() override {}
    // Calls OnComDestroy, forgets the actor and destroys the component.
    void DestroyCom() override;

  protected:
    virtual void OnActorBind(AbstractActor* /*actor*/) {}
    virtual void OnComAwake() {}
    virtual void OnComDestroy() {}

  private:
    Hostrun::Handle<AbstractActor> m_AbstractActor;
};

class AbstractActor : public Hostrun::Behaviour {
  public:
    AbstractActor();
    ~AbstractActor() override;

    // Takes a plain component. Answers it, or null when the actor already
    // holds one of exactly its class (the refused one is deleted).
    ICom* AddCom(std::unique_ptr<ICom> com);
    // Adds a scene component, which stays owned by its scenit.
    ICom* AddCom(AbstractMonoCom* com);
    // A new plain T, added; null when refused.
    template <class T>
    T* AddCom() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        return AddCom(std::unique_ptr<ICom>(std::move(owned))) ? raw : nullptr;
    }
    // A new scene component T on the actor's own scenit, added. It stays on
    // the scenit even when the actor refuses it.
    template <class T>
    T* AddMonoCom() {
        T* com = scenit()->AddBehaviour<T>();
        AddCom(static_cast<AbstractMonoCom*>(com));
        return com;
    }

    // Searching from the last added: exactly this class, or T or a subclass.
    ICom* GetCom(const std::type_info& type) const;
    template <class T>
    T* GetCom() const {
        for (size_t i = m_ComponentList.size(); i-- > 0;)
            if (auto* t = dynamic_cast<T*>(Live(i))) return t;
        return nullptr;
    }

    // Nothing when the component is not there.
    void RemoveCom(ICom* com);
    template <class T>
    void RemoveCom() {
        RemoveCom(GetCom<T>());
    }

    // Every component, the last added first.
    void ProcessAllCom(const std::function<void(ICom*)>& process);

    // The actor's private bus, from the bus pool on first use.
    EventSystem& eventSystem();

    size_t comCount() const { return m_ComponentList.size(); }
    const std::vector<std::string>& comsNameList() const { return m_ComsNameList; }

    // Engine entry points: wake, start, frame, after frame, destruction.
    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

  protected:
    virtual void OnActorAwake() {}
    virtual void OnActorStart() {}
    virtual void OnActorDestroy() {}
    virtual void OnAddCom(ICom* /*com*/) {}
    virtual void OnRemoveCom(ICom* /*com*/) {}

  private:
    struct Slot {
        ICom* com;
        // Set for scene components, which the engine may destroy on its own.
        Hostrun::Handle<Hostrun::Behaviour> scene;
    };

    ICom* Add(ICom* com, Hostrun::Behaviour* scene);
    // The component at `i`, or null when its scene component is gone.
    ICom* Live(size_t i) const;
    std::vector<ICom*> LiveComs() const;
    bool Holds(ICom* com) const;
    void ForEachLastFirst(const std::function<void(ICom*)>& process);
    void RunUpdates(bool late);

    std::vector<Slot> m_ComponentList;
    std::vector<std::string> m_ComsNameList;
    std::vector<ICom*> m_UpdateComList;
    std::vector<std::unique_ptr<ICom>> m_Owned;  // plain components, removed ones too
    std::vector<ICom*> m_UpdateScratch;
    uint64_t m_Removals = 0;
    bool m_HasAwake = false;
    bool m_HasStart = false;
    std::unique_ptr<EventSystem> m_EventSystem;
};

}  // namespace Ostra
