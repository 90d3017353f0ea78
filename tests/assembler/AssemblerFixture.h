#pragma once
#include "assembler/MIXAssembler.h"
#include "model/MIXLineList.h"
#include "model/MIXProgram.h"
#include "model/MIXWord.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Assembles source text and reads the result back in the terms a test states.
class AssemblerTest : public testing::Test {
protected:
    // Assembles exactly these lines.
    bool assemble(const std::vector<std::string>& lines)
    {
        source.Assign(lines);
        ok = assembler.Assemble();
        return ok;
    }
    // Assembles the lines followed by « HLT» and « END 0», so that only the
    // lines' own messages remain.
    bool assembleBody(std::vector<std::string> lines)
    {
        lines.push_back(" HLT");
        lines.push_back(" END 0");
        return assemble(lines);
    }
    const std::vector<std::string>& messages() const { return assembler.Messages(); }
    static bool anyError(const std::vector<std::string>& lines)
    {
        for (const std::string& m : lines)
            if (m.rfind("Error", 0) == 0)
                return true;
        return false;
    }

    const TMIXInstruction* at(int address) const { return assembler.Program().Instructions().AtAddress(address); }
    // The word at address as "sign A I F C", e.g. "+1000 2 11 8"; "none" when nothing is there.
    std::string fieldsAt(int address) const
    {
        const TMIXInstruction* instruction = at(address);
        return instruction ? fields(instruction->Word()) : "none";
    }
    // The word at address as "sign value", e.g. "-5"; "none" when nothing is there.
    std::string valueAt(int address) const
    {
        const TMIXInstruction* instruction = at(address);
        if (!instruction)
            return "none";
        const TMIXWord& w = instruction->Word();
        return (w.IsNegative() ? "-" : "+") + std::to_string(std::abs(w.Value()));
    }
    static std::string fields(const TMIXWord& w)
    {
        return (w.IsNegative() ? "-" : "+") + std::to_string(w.GetField(1, 2)) + " " +
            std::to_string(w.GetField(3, 3)) + " " + std::to_string(w.GetField(4, 4)) + " " +
            std::to_string(w.GetField(5, 5));
    }

    TMIXStringList source;
    TMIXAssembler assembler{source};
    bool ok = false;
};
