#pragma once
// Looping tween components placed on templates.
//
// SeqAnim, while enabled: a gentle pulse (scale 1.05 and back, 0.5 s each) or
// a swing (a punch rotation of 15 degrees about z over 1 s), endlessly;
// disabling kills it.
//
// SequenceAnim, when enabled: bobs its target (its own scenit unless set) up
// and down by 0.4 and swings it by `m_Angle` about z, each step `m_Duration`
// long, endlessly. Disabling does not stop it: the next enabling or Kill does.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tween.h"

namespace Tambro::Game {

class SeqAnim : public Hostrun::Behaviour {
public:
    enum class AnimType { Rotate = 0, Scale = 1 };
    AnimType m_Type = AnimType::Rotate;

    const Hostrun::Sequence& sequence() const { return m_Seq; }

    SeqAnim() = default;
    // A copy runs a sequence of its own.
    SeqAnim(const SeqAnim& other) : Behaviour(other), m_Type(other.m_Type) {}
    void OnEnabled() override;
    void OnDisabled() override;
    // Fields: "animType" ("Rotate", "Scale"); "type" names the behaviour.
    void Read(const nlohmann::json& fields) override;

private:
    Hostrun::Sequence m_Seq;
};

class SequenceAnim : public Hostrun::Behaviour {
public:
    Hostrun::Handle<Hostrun::Scenit> m_TrsPlay;
    float m_Duration = 0.3f;
    float m_Angle = 0;

    // Kills both sequences and forgets them.
    void Kill();
    const Hostrun::Sequence& moveSequence() const { return m_Sequene; }
    const Hostrun::Sequence& rotateSequence() const { return m_Sequene2; }

    SequenceAnim() = default;
    // A copy runs sequences of its own.
    SequenceAnim(const SequenceAnim& other);
    void OnEnabled() override;
    // Fields: "trsPlay" (a path), "duration", "angle".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Sequence m_Sequene, m_Sequene2;
    std::string m_TrsPlayPath;
};

}  // namespace Tambro::Game
