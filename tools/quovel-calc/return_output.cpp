// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/return_output.h"

#include "tools/quovel-calc/json_writer.h"

namespace quovel {

namespace {

constexpr JsonLiteral kSectionKeys[] = {"ShortTermGeneral", "LongTermGeneral", "LongTermReduced"};

// A part's lines as objects with fixed keys, so that every key is spelt here.
void appendPart(JsonWriter& json, const ReturnPart& part) {
    json.beginObject().key("lines").beginArray();
    for (const ReturnLine& l : part.lines) {
        json.beginObject().member("key", l.key).member("label", l.label.ja);
        if (!l.text.ja.empty() && l.yen) json.member("note", l.text.ja);
        if (!l.text.ja.empty() && !l.yen) json.member("text", l.text.ja);
        if (l.yen) json.key("yen").number(std::to_string(*l.yen));
        json.endObject();
    }
    json.endArray().key("notes").beginArray();
    for (const Message& n : part.notes) json.value(n.ja);
    json.endArray().member("source", part.source).member("title", part.title.ja).endObject();
}

void appendChecklist(JsonWriter& json, const ReturnPart& part) {
    json.beginArray();
    for (const ReturnLine& l : part.lines) {
        json.beginObject().member("document", l.label.ja).member("key", l.key);
        json.member("keep", l.keep == Keep::Attach ? JsonLiteral("attach") : JsonLiteral("keep"));
        if (!l.provision.empty()) json.member("provision", l.provision);
        json.endObject();
    }
    json.endArray();
}

// Keys in sorted order, as in every object quovel-calc prints.
std::string jsonOf(const ReturnFigures& f, const SaleResult& sale) {
    std::string out;
    {
        JsonWriter json(out);
        json.beginObject().key("checklist");
        appendChecklist(json, f.checklist);
        json.member("notForm", f.notForm.ja);
        if (!f.unchecked.empty()) {
            json.key("notChecked").beginArray();
            for (const Message& m : f.unchecked) json.value(m.ja);
            json.endArray();
        }
        if (!f.owner.ja.empty()) json.member("owner", f.owner.ja);
        json.key("provisions").beginArray();
        for (std::string_view p : f.provisions) json.value(p);
        json.endArray().member("regime", scenarioKey(f.regime)).member("rules", ruleSet(sale.rules).key);
        json.key("schedule");
        appendPart(json, f.schedule);
        json.member("section", kSectionKeys[static_cast<int>(f.section)]).key("statement");
        appendPart(json, f.statement);
        json.member("unit", JsonLiteral("yen")).endObject();
    }
    return out + '\n';
}

}  // namespace

std::optional<Scenario> parseRegime(std::string_view key) {
    for (int s = 0; s < kScenarioCount; ++s) {
        if (scenarioKey(static_cast<Scenario>(s)) == key) return static_cast<Scenario>(s);
    }
    return std::nullopt;
}

std::variant<std::string, Message> returnOutput(ReturnFormat format, const SaleResult& sale,
                                                std::optional<Scenario> regime, Language language) {
    auto figures = returnFigures(sale, regime);
    if (auto* refused = std::get_if<Message>(&figures)) return std::move(*refused);
    const ReturnFigures& f = std::get<ReturnFigures>(figures);
    if (format == ReturnFormat::Json) return jsonOf(f, sale);
    return returnTableText(f, language == Language::English ? &Message::en : &Message::ja);
}

}  // namespace quovel
