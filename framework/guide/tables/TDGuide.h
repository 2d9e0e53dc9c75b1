#pragma once
// The guide tables: "config/guide.txt" lists the guides with their triggers
// and the guide each waits for; "config/guide_step.txt" lists the steps of
// every guide with their triggers, commands and save points.
//
// Cells name triggers and commands by class name: entries separated by ";",
// each a class name, optionally ":" and a parameter text (only the text up to
// a second ":" counts). Parameter values are separated by ","; "#n" stands for
// entry n (from 0) of the row's CommonParam cell, whose ";"-separated entries
// are texts or, with a ":", runtime parameters built from a class name and a
// parameter text that may refer only to earlier entries (engine/GuideCells.h).
//
// The steps of a guide are its "guide_step" rows in file order, wherever they
// stand in the file; step ids of one guide increase along the file, as
// progress compares them as numbers. A missing id is an error of these
// tables, not a warning.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/tables/TDTable.h"

namespace Ostra {

class TDGuide : public TDRow<TDGuide> {
public:
    int32_t id() const { return m_Id; }
    const std::string& trigger() const { return m_Trigger; }
    const std::string& commonParam() const { return m_CommonParam; }
    const std::string& jumpTrigger() const { return m_JumpTrigger; }
    // 0 or less: none.
    int32_t requireGuideId() const { return m_RequireGuideId; }

    int32_t TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Id", &TDGuide::m_Id},
                                             {"Trigger", &TDGuide::m_Trigger},
                                             {"CommonParam", &TDGuide::m_CommonParam},
                                             {"JumpTrigger", &TDGuide::m_JumpTrigger},
                                             {"RequireGuideId", &TDGuide::m_RequireGuideId}};
        return columns;
    }

private:
    int32_t m_Id = 0;
    std::string m_Trigger;
    std::string m_CommonParam;
    std::string m_JumpTrigger;
    int32_t m_RequireGuideId = 0;
};

class TDGuideTable : public TDTable<TDGuideTable, TDGuide> {
public:
    static constexpr std::string_view TableName = "guide";
    static constexpr bool MissingKeyIsError = true;
};

class TDGuideStep : public TDRow<TDGuideStep> {
public:
    int32_t id() const { return m_Id; }
    int32_t guideID() const { return m_GuideID; }
    // The guide's highest finished step must be at least this; 0 or less: none.
    int32_t requireStepId() const { return m_RequireStepId; }
    const std::string& trigger() const { return m_Trigger; }
    const std::string& command() const { return m_Command; }
    const std::string& commonParam() const { return m_CommonParam; }
    // A resume point after a restart.
    bool keyFrame() const { return m_KeyFrame; }

    int32_t TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Id", &TDGuideStep::m_Id},
                                             {"GuideID", &TDGuideStep::m_GuideID},
                                             {"RequireStepId", &TDGuideStep::m_RequireStepId},
                                             {"Trigger", &TDGuideStep::m_Trigger},
                                             {"Command", &TDGuideStep::m_Command},
                                             {"CommonParam", &TDGuideStep::m_CommonParam},
                                             {"KeyFrame", &TDGuideStep::m_KeyFrame}};
        return columns;
    }

private:
    int32_t m_Id = 0;
    int32_t m_GuideID = 0;
    int32_t m_RequireStepId = 0;
    std::string m_Trigger;
    std::string m_Command;
    std::string m_CommonParam;
    bool m_KeyFrame = false;
};

class TDGuideStepTable : public TDTable<TDGuideStepTable, TDGuideStep> {
public:
    static constexpr std::string_view TableName = "guide_step";
    static constexpr bool MissingKeyIsError = true;

    // The guide's step rows in file order (a new list, empty when none).
    static std::vector<RowPtr> GetDataAsGuideID(int32_t guideID);
    // The guide's first and last step rows in file order, or null.
    static const TDGuideStep* GetGuideFirstStep(int32_t guideID);
    static const TDGuideStep* GetGuideLastStep(int32_t guideID);
};

}  // namespace Ostra
