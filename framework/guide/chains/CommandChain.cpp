/*
 * Chains advance through completion listeners. A sequence listens to each node it appends and,
 * when one completes, follows that node's nextCommand link; a group counts its members down and
 * completes at zero. A node has room for one listener, so joining a chain replaces a listener set
 * on it earlier.
 */
#include "framework/guide/chains/CommandChain.h"

#include <typeinfo>

namespace Ostra {

void CommandNode::FinishCommand() {
    if (m_OnCommandComplate) m_OnCommandComplate(this);
}

void CommandGroup::Add(std::shared_ptr<CommandNode> node) {
    if (node) m_GuideCommandList.push_back(std::move(node));
}

void CommandGroup::Start() {
    if (m_GuideCommandList.empty()) {
        FinishCommand();
        return;
    }
    // The count is complete before the first member starts. Two members that complete inside Start
    // take it from 2 to 1 to 0; counting up as they start would reach zero after the first.
    m_ComplateCommandCount = static_cast<int32_t>(m_GuideCommandList.size());
    // A copy, so that a member's Start may add to the group without upsetting this loop.
    const std::vector<std::shared_ptr<CommandNode>> members = m_GuideCommandList;
    for (const auto& member : members) {
        member->SetCommandNodeEventListener(Hostrun::Guarded(this, &CommandGroup::OnSubCommondComplate));
        member->Start();
    }
}

void CommandGroup::OnSubCommondComplate(CommandNode* /*node*/) {
    if (--m_ComplateCommandCount == 0) FinishCommand();
}

std::shared_ptr<CommandGroup> CommandSequence::NewGroup() {
    auto group = std::make_shared<CommandGroup>();
    group->SetCommandNodeEventListener(Hostrun::Guarded(this, &CommandSequence::OnSubCommondComplate));
    return group;
}

CommandSequence& CommandSequence::Append(std::shared_ptr<CommandNode> node) {
    if (!node) return *this;
    if (m_CurrentCommand) {
        m_CurrentCommand->nextCommand(node);
        m_PreCommand = m_CurrentCommand;
    } else {
        m_FirstCommand = node;
    }
    m_CurrentCommand = node;
    node->SetCommandNodeEventListener(Hostrun::Guarded(this, &CommandSequence::OnSubCommondComplate));
    return *this;
}

CommandSequence& CommandSequence::Join(std::shared_ptr<CommandNode> node) {
    if (!node) return *this;
    if (!m_CurrentCommand) {
        auto group = NewGroup();
        m_FirstCommand = m_CurrentCommand = group;
        group->Add(std::move(node));
        return *this;
    }
    // Compares the exact type: a class derived from CommandGroup is wrapped in a new group like
    // any other node.
    if (typeid(*m_CurrentCommand) == typeid(CommandGroup)) {
        static_cast<CommandGroup&>(*m_CurrentCommand).Add(std::move(node));
        return *this;
    }
    const bool wasFirst = m_CurrentCommand == m_FirstCommand;
    if (wasFirst) m_FirstCommand = nullptr;
    // The new group takes the place of the current node. After Append(a).Append(b), Join(c) links
    // a to a group of b and c.
    auto group = NewGroup();
    if (m_PreCommand) m_PreCommand->nextCommand(group);
    // Otherwise b would still report to the sequence; the group sets its own listener when it
    // starts.
    m_CurrentCommand->SetCommandNodeEventListener(nullptr);
    group->Add(m_CurrentCommand);
    m_CurrentCommand = group;
    if (wasFirst) m_FirstCommand = group;
    group->Add(std::move(node));
    return *this;
}

void CommandSequence::Start() {
    if (!m_FirstCommand) {
        FinishCommand();
        return;
    }
    m_RuntimeCurrentNode = m_FirstCommand;
    m_RuntimeCurrentNode->Start();
}

// A node that completes inside its Start comes back here before that Start returns, so a run of
// such nodes nests calls.
void CommandSequence::OnSubCommondComplate(CommandNode* node) {
    m_RuntimeCurrentNode = node ? node->nextCommand() : nullptr;
    if (m_RuntimeCurrentNode)
        m_RuntimeCurrentNode->Start();
    else
        FinishCommand();
}

}  // namespace Ostra
