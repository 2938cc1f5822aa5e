// SPDX-License-Identifier: GPL-3.0-or-later
// The forms' printed names and the documents to attach or keep. No box letter or number is
// given: no stored copy of the current forms or of their filling instructions showed them
// (the copies found were of the 2002-2011 editions), and they change between editions.

#include "engine/return_forms.h"

#include <algorithm>

#include "engine/sale_parts.h"

namespace quovel::returns {

namespace {

constexpr LineName kLineNames[] = {
    // The statement of the sale.
    {"revenue", "譲渡価額（収入金額）", "revenue (sale price)"},
    {"purchasePrice", "購入・建築代金", "purchase price"},
    {"landPart", "うち土地（購入代金の残り）", "of which the land (the rest of the price)"},
    {"buildingPart", "うち建物（標準的な建築価額による）", "of which the building (from the standard construction price)"},
    {"depreciation", "償却費相当額", "depreciation"},
    {"inheritanceTaxAddition", "相続税の取得費加算額", "inheritance tax added to the cost"},
    {"cost", "取得費", "acquisition cost"},
    {"costBasis", "取得費の計算", "acquisition cost from"},
    {"expenses", "譲渡費用", "transfer expenses"},
    {"gain", "差引金額（特別控除前の譲渡益）", "gain before the special deduction"},
    {"specialDeduction", "特別控除額", "special deduction"},
    {"taxableGain", "譲渡所得金額", "taxable gain"},
    {"replacementPrice", "買換資産の取得価額", "replacement home's price"},
    {"revenuePart", "収入金額（買換資産の取得価額を超える部分）", "revenue taxed now"},
    {"costPart", "必要経費（収入金額に対応する取得費と譲渡費用）", "its cost and expenses"},
    {"replacementGain", "譲渡所得金額（収入金額－必要経費）", "taxable gain"},
    {"deferredGain", "課税が繰り延べられる譲渡益（参考）", "gain deferred (for reference)"},
    {"carriedCost", "買換資産の引継取得価額（参考）", "replacement home's carried-over cost (for reference)"},
    // The separate-taxation schedule.
    {"section", "区分", "section"},
    {"scheduleRevenue", "収入金額", "revenue"},
    {"scheduleIncome", "所得金額", "income"},
    {"provisions", "特例適用条文", "provisions claimed"},
    {"necessaryExpenses", "必要経費", "cost and expenses"},
    {"difference", "差引金額（収入金額－必要経費）", "difference"},
    {"scheduleDeduction", "特別控除額", "special deduction"},
    {"taxableAmount", "課税される所得金額（1,000円未満切捨て）", "taxable amount"},
    {"incomeTax", "税額（所得税）", "income tax"},
    {"reconstructionSurtax", "復興特別所得税額", "reconstruction surtax"},
    {"defenceSurtax", "防衛特別所得税額", "defence surtax"},
    {"incomeTaxWithSurtax", "所得税及び復興特別所得税（100円未満切捨て）", "income tax with surtax"},
    // From 2027 the sum holds both surtaxes; the year's form is not published, so the name is ours.
    {"incomeTaxWithSurtaxes", "所得税、復興特別所得税及び防衛特別所得税（100円未満切捨て）",
     "income tax with the reconstruction and defence surtaxes"},
    {"prefectureTax", "住民税（道府県民税）", "resident tax, prefecture"},
    {"cityTax", "住民税（市町村民税）", "resident tax, municipality"},
    {"residentTax", "住民税の合計", "resident tax"},
    {"tax", "税額の合計", "total tax"},
};

const PartName kPartNames[] = {
    {"statement", {"譲渡所得の内訳書", "statement of the sale"},
     {"譲渡所得の内訳書（確定申告書付表兼計算明細書）【土地・建物用】: 譲渡所得金額の計算",
      "譲渡所得の内訳書 (statement of the sale, land and buildings): the computation"},
     "国税庁の様式「譲渡所得の内訳書（確定申告書付表兼計算明細書）【土地・建物用】」の欄の名前による"},
    {"schedule", {"申告書第三表", "separate-taxation schedule"},
     {"申告書第三表（分離課税用）: 土地建物等の譲渡所得", "申告書第三表 (separate-taxation schedule): land and buildings"},
     "国税庁の様式「申告書第三表（分離課税用）」の欄の名前による"},
    {"checklist", {"添付書類", "documents"}, {"添付・保管する書類", "documents to attach or keep"}, kDocumentsSource},
};

const Message kSections[] = {
    {"短期譲渡 一般分", "短期譲渡 一般分 (short-term, general)"},
    {"長期譲渡 一般分", "長期譲渡 一般分 (long-term, general)"},
    {"長期譲渡 軽課分", "長期譲渡 軽課分 (long-term, reduced rate)"},
};

// A text's {} is the figure of a rule set's entry: an amount as the law writes it, a number of
// years, or a rate in percent.
enum class Figure { None, Amount, Years, Percent };
struct Quoted {
    Message text;
    std::string_view entry = {};
    Figure figure = Figure::None;
};

Message quoted(const Quoted& q, const RuleSet& rules, Date day) {
    Message figure;
    switch (q.figure) {
    case Figure::None:
        return q.text;
    case Figure::Amount:
        figure = sale::lawAmountOf(rules, q.entry, day);
        break;
    case Figure::Years:
        figure.ja = figure.en = std::to_string(sale::lawWhole(rules, q.entry, day));
        break;
    case Figure::Percent:
        figure = sale::lawPercent(rules, q.entry, day);
        break;
    }
    Message m = q.text;
    m.ja.replace(m.ja.find("{}"), 2, figure.ja);
    m.en.replace(m.en.find("{}"), 2, figure.en);
    return m;
}

const Quoted kCostBases[] = {
    {{"購入・建築代金から償却費相当額を引いた額", "the purchase price less depreciation"}},
    {{"譲渡価額の{}（概算取得費、措法31条の4）", "{} of the revenue (deemed cost)"}, "cost.deemedShare", Figure::Percent},
};

struct DocumentRow {
    Document document;
    std::string_view entry = {};
    Figure figure = Figure::None;
};

const DocumentRow kDocuments[] = {
    {{"statementForm", "", Keep::Attach,
      {"譲渡所得の内訳書（確定申告書付表兼計算明細書）【土地・建物用】", "the statement of the sale (譲渡所得の内訳書)"}}},
    {{"contracts", "", Keep::Keep,
      {"売ったときと買ったときの売買契約書、譲渡費用の領収書", "the sale and purchase contracts and the expenses' receipts"}}},
    {{"residenceRecord", kSpecialDeduction, Keep::Attach,
      {"戸籍の附票の写しなど（売買契約日の前日の住民票の住所が売った家と違うときのみ）",
       "a copy of the family register's address record (only when the registered address the day before the "
       "contract was not the home's)"}}},
    {{"vacantHomeCertificate", kVacantHome, Keep::Attach,
      {"被相続人居住用家屋等確認書（売った家の市区町村が交付）", "the municipality's certificate of the decedent's home"}}},
    {{"vacantHomeBuilding", kVacantHome, Keep::Attach,
      {"耐震基準適合証明書または建設住宅性能評価書の写し（家屋を売ったとき）、売った土地・建物の登記事項証明書",
       "the earthquake-resistance certificate or a copy of the housing performance evaluation (when the house "
       "was sold), and the registration certificate of what was sold"}}},
    {{"vacantHomeContract", kVacantHome, Keep::Attach,
      {"売買契約書の写し（譲渡対価が{}以下であることを示すもの）", "a copy of the sale contract, showing revenue of at most {}"}},
     "vacantHome.revenueLimit", Figure::Amount},
    {{"inheritanceTaxStatement", kInheritanceTax, Keep::Attach,
      {"相続財産の取得費に加算される相続税の計算明細書", "the statement of the inheritance tax added to the cost"}}},
    {{"registration", kReducedRate, Keep::Attach,
      {"売った土地・建物の登記事項証明書（所有期間{}年超を示すもの。不動産番号等の明細書で代えられます）",
       "the registration certificate of the land and building sold, showing over {} years held (or the "
       "statement of their real estate numbers)"}},
     "reducedRate.heldOver", Figure::Years},
    {{"soldRegistration", kReplacement, Keep::Attach,
      {"売った土地・建物の登記事項証明書（所有期間{}年超を示すもの）", "the registration certificate of the home sold, showing over {} years held"}},
     "replacement.heldOver", Figure::Years},
    {{"saleContract", kReplacement, Keep::Attach,
      {"売買契約書の写し（譲渡対価が{}以下であることを示すもの）", "a copy of the sale contract, showing revenue of at most {}"}},
     "replacement.revenueLimit", Figure::Amount},
    {{"yearsLived", kReplacement, Keep::Attach,
      {"居住期間{}年以上を示す戸籍の附票の写しなど（住民票の住所で示せないとき）",
       "a copy of the family register's address record showing {} years lived there (when the registered "
       "address does not show it)"}},
     "replacement.yearsLived", Figure::Years},
    {{"replacementDocuments", kReplacement, Keep::Attach,
      {"買換資産の登記事項証明書と、取得価額を示す売買契約書・請負契約書・領収書など（未取得なら「買換（代替）資産の明細書」）",
       "the replacement home's registration certificate and the contract or receipts showing its price (a "
       "statement of the replacement home when it is not yet bought)"}}},
};

}  // namespace

Message lineName(std::string_view key) {
    for (const LineName& n : kLineNames) {
        if (n.key == key) return {std::string(n.ja), std::string(n.ja) + " (" + std::string(n.en) + ")"};
    }
    return {std::string(key), std::string(key)};
}

const PartName& partName(std::string_view key) {
    const auto* found = std::find_if(std::begin(kPartNames), std::end(kPartNames),
                                     [&](const PartName& p) { return p.key == key; });
    return found != std::end(kPartNames) ? *found : kPartNames[0];
}

Message sectionName(ReturnSection s) { return kSections[static_cast<int>(s)]; }
Message costBasisText(CostBasis b, const RuleSet& rules, Date day) { return quoted(kCostBases[static_cast<int>(b)], rules, day); }

std::vector<Document> documents(const RuleSet& rules, Date day) {
    std::vector<Document> out;
    for (const DocumentRow& row : kDocuments) {
        out.push_back(row.document);
        out.back().text = quoted({row.document.text, row.entry, row.figure}, rules, day);
    }
    return out;
}

Message notFormNote() {
    return {"申告書に書き写すための数字の一覧です。申告書や内訳書そのものではなく、欄の記号・番号は示していません。",
            "A worksheet of figures to copy onto the return: not the return or the statement itself, and no box "
            "letters or numbers are given."};
}

Message unmodelledSectionsNote() {
    return {"長期譲渡 特定分（優良住宅地の造成等のための譲渡）と短期譲渡 軽減分はこのプログラムでは扱いません。",
            "長期譲渡 特定分 (sales for quality housing development) and 短期譲渡 軽減分 are not modelled by "
            "this program."};
}

Message residentTaxNote() {
    return {"住民税は市区町村が所得税の申告から計算します。ここでは参考の額です。",
            "The municipality computes the resident tax from the income tax return; shown here for reference."};
}

Message defenceSurtaxNote() {
    return {"2027年分の申告書の様式は公表されていません。防衛特別所得税とその欄は令和8年度税制改正大綱（2025年12月19日）によるもので、"
            "成立した法律はまだ確認していません。",
            "The form for 2027 is not published. The defence surtax and its line rest on the FY2026 tax reform "
            "outline (2025-12-19); no enacted law was found yet."};
}

Message surtaxCutNote() {
    return {"申告書では100円未満の切捨てを他の所得の税額と合わせた申告納税額で行います。",
            "On the return the cut to 100 yen applies to the tax due on all income together."};
}

}  // namespace quovel::returns
