#pragma once
// Chains of actions beside the guide engine: a node that starts and later
// reports its completion, a group whose members run side by side and which
// completes when each has completed once, and a sequence that runs its nodes
// one after another.
//
//   auto seq = std::make_shared<CommandSequence>();
//   seq->Append(a).Join(b).Append(c);   // a and b together, then c
//   seq->SetCommandNodeEventListener([](CommandNode*) { ... });
//   seq->Start();
//
// What a caller must know: nodes are shared; a group or sequence holds its
// members, and a member that completes after its group or sequence is gone
// tells nobody. Each Start runs it once.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Object.h"

namespace Ostra {

class CommandNode : public Hostrun::Lifetime {
public:
    // Told the node that completed.
    using CommandNodeEvent = std::function<void(CommandNode*)>;

    virtual ~CommandNode() = default;

    virtual void Start() {}
    // Tells the completion listener, when one is set.
    virtual void FinishCommand();
    void SetCommandNodeEventListener(CommandNodeEvent listener) { m_OnCommandComplate = std::move(listener); }
    bool hasListener() const { return static_cast<bool>(m_OnCommandComplate); }

    const std::shared_ptr<CommandNode>& nextCommand() const { return m_NextCommand; }
    void nextCommand(std::shared_ptr<CommandNode> next) { m_NextCommand = std::move(next); }

private:
    CommandNodeEvent m_OnCommandComplate;
    std::shared_ptr<CommandNode> m_NextCommand;
};

class CommandGroup : public CommandNode {
public:
    void Add(std::shared_ptr<CommandNode> node);
    // Without members it completes at once; else it starts each member,
    // counting those that complete inside their own Start.
    void Start() override;
    void OnSubCommondComplate(CommandNode* node);
    const std::vector<std::shared_ptr<CommandNode>>& members() const { return m_GuideCommandList; }

private:
    std::vector<std::shared_ptr<CommandNode>> m_GuideCommandList;
    int32_t m_ComplateCommandCount = 0;
};

class CommandSequence : public CommandNode {
public:
    // `node` after the current node.
    CommandSequence& Append(std::shared_ptr<CommandNode> node);
    // `node` side by side with the current node, in one group.
    CommandSequence& Join(std::shared_ptr<CommandNode> node);
    // Without nodes it completes at once.
    void Start() override;
    void OnSubCommondComplate(CommandNode* node);

private:
    std::shared_ptr<CommandGroup> NewGroup();

    std::shared_ptr<CommandNode> m_FirstCommand;
    std::shared_ptr<CommandNode> m_CurrentCommand;
    std::shared_ptr<CommandNode> m_PreCommand;
    std::shared_ptr<CommandNode> m_RuntimeCurrentNode;
};

}  // namespace Ostra
