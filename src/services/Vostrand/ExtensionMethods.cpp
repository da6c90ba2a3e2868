/*
 * Digs the signed purchase text and its signature out of a store receipt, which is JSON holding a
 * Payload that is parsed as JSON in its turn. Parsing never throws here, and the word "empty"
 * marks a value that was not found.
 */
#include "services/Vostrand/ExtensionMethods.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Vostrand {
namespace {

// A member as text: a string as it reads, anything else as JSON.
std::string AsText(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

VrReceipt ExtensionMethods::GetReceipt(const Engine::StoreProduct& product) {
    VrReceipt receipt;
    receipt.SKU = product.id;
    receipt.Product = product;
    StoreNamePurcahseInfoSignature(product, receipt.Data, receipt.Signature);
    return receipt;
}

void ExtensionMethods::StoreNamePurcahseInfoSignature(const Engine::StoreProduct& product, std::string& purchaseInfo,
                                                      std::string& signature) {
    purchaseInfo = "empty";
    signature = "empty";
    auto receipt = nlohmann::json::parse(product.receipt, nullptr, false);
    if (receipt.is_discarded() || !receipt.is_object() || !receipt.contains("Payload")) return;
    // The payload may be a string of JSON or a nested object; AsText turns both into text that
    // this second parse accepts.
    auto payload = nlohmann::json::parse(AsText(receipt["Payload"]), nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) return;
    // The two members are independent: a payload with only a signature of abc gives abc and leaves
    // purchaseInfo at "empty".
    if (payload.contains("signature")) signature = AsText(payload["signature"]);
    if (payload.contains("json")) purchaseInfo = AsText(payload["json"]);
    if (signature != "empty") signature = RemoveQuotes(signature);
    if (purchaseInfo != "empty") purchaseInfo = RemoveQuotes(purchaseInfo);
}

std::string ExtensionMethods::RemoveQuotes(const std::string& str) {
    if (str.empty()) {
        Engine::Log::Message("ERROR! RemoveQuotes: string is null or empty!");
        return "empty";
    }
    // At most one quote goes from each end. A lone quote is used up by the first check, so the
    // second tests for emptiness before reading the last character.
    std::string out = str;
    if (!out.empty() && out.front() == '"') out.erase(0, 1);
    if (!out.empty() && out.back() == '"') out.pop_back();
    return out;
}

std::string ExtensionMethods::RemoveAllWhitespacesAndNewLines(const std::string& InString) {
    std::string out;
    // Drops line feeds, carriage returns and spaces only; a tab stays.
    for (char c : InString)
        if (c != '\n' && c != '\r' && c != ' ') out += c;
    return out;
}

}  // namespace Vostrand
