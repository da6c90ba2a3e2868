// Development payment server: stands in for the cloud payment functions and the payment page,
// on 127.0.0.1 only. Three functions answer POST /<function id>?mode=raw ("text/plain" body,
// "Authorization: Bearer <key>"); GET /pay/<id> shows a page whose Pay marks the purchase paid.
// Every function answer carries X-Signature: Base64 Ed25519 over the request's X-Request-Nonce,
// a line feed and the exact body. Purchases live in one JSON file, replaced atomically.
//
//   paydesk-dev-server --purchases FILE --catalogue FILE [--port N] [--port-file FILE]
//                      [--public-key-file FILE] [--signing-key FILE] [--test-control]
//   environment: ORB_FUNCTIONS_API_KEY (required), ORB_FUNCTION_NEW, ORB_FUNCTION_GET,
//                ORB_FUNCTION_CONSUME (the three function ids)
//
// With --test-control, POST /test-control/fault queues one-shot faults for a function
// ({"function": "new"|"get"|"consume", "kind": ...}) and GET /test-control/requests lists
// the function calls as received.
#include <httplib.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Port 0 asks for a free port, and an empty file path switches that file off. The function ids
// must consist of letters and digits, because the route in Routes matches nothing else.
struct Options {
    fs::path purchases;
    fs::path catalogue;
    int port = 0;
    fs::path portFile;
    fs::path publicKeyFile;
    fs::path signingKey;
    bool testControl = false;
    std::string apiKey;
    std::string functionNew = "paydesknew0000000001";
    std::string functionGet = "paydeskget0000000001";
    std::string functionConsume = "paydeskconsume000001";
};

struct Product {
    std::string type;
    std::string title;
    std::string description;
    std::string currency;
    double price = 0;
};

// value holds the whole queued request, so a kind can carry its own parameters, such as seconds
// for "hang" or statusCode for "status".
struct Fault {
    std::string kind;
    json value;
};

// The encoded length from libsodium counts the closing null, which the resize cuts off again. A
// 64-byte signature needs 89 bytes of buffer and ends as 88 characters.
std::string Base64(const unsigned char* data, std::size_t size) {
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A variable that is set but empty counts as unset, so it cannot replace a default function id or
// pass as the API key.
std::optional<std::string> Environment(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// Random version 4 GUID: the masks put 4 in the high half of byte 6 and the bits 10 at the top of
// byte 8, so 0xab becomes 0x4b and 0xff becomes 0xbf. The text is 36 characters plus the null.
std::string NewGuid() {
    unsigned char b[16];
    randombytes_buf(b, sizeof b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

std::string NowIso() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

// Works in one pass, so the ampersand of an inserted entity is not escaped again. Quotes are
// covered too because Page also puts escaped text inside attribute values.
std::string HtmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes the text to a sibling file, flushes it to disk and renames it over the target.
bool WriteAtomically(const fs::path& path, const std::string& text, mode_t mode) {
    // The temporary file sits next to the target so that the rename stays within one file system,
    // which it needs to replace the target in one step.
    fs::path tmp = path;
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    ::fchmod(::fileno(f), mode);
    // In the lines below the call stands left of "&& ok", so it runs even after an earlier
    // failure. That way the file is closed in every case.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // After a failed write the old target is still untouched; only the temporary file is removed.
    if (!ok) {
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// Start must succeed before Run is called. The handlers run on the HTTP library's worker threads,
// so they take _mutex around purchases, recorded requests, queued faults and the last nonce.
// Options, keys, catalogue and port are settled in Start and only read afterwards.
class PaymentServer {
public:
    explicit PaymentServer(Options options) : _options(std::move(options)) {}

    // Loads everything before binding, so bad input stops the program without opening a port. The
    // files come after the bind because with port 0 the real number is not known earlier.
    bool Start() {
        if (!LoadKey() || !LoadCatalogue() || !LoadPurchases()) return false;
        Routes();
        // Either way of binding leaves a value of 0 or less in _port when it fails, which the next
        // check catches.
        _port = _options.port == 0 ? _server.bind_to_any_port("127.0.0.1") : _options.port;
        if (_options.port != 0 && !_server.bind_to_port("127.0.0.1", _options.port)) _port = -1;
        if (_port <= 0) {
            std::cerr << "paydesk-dev-server: cannot listen on 127.0.0.1:" << _options.port << "\n";
            return false;
        }
        if (!_options.publicKeyFile.empty() &&
            !WriteAtomically(_options.publicKeyFile, Base64(_publicKey, sizeof _publicKey) + "\n", 0644)) {
            std::cerr << "paydesk-dev-server: cannot write " << _options.publicKeyFile << "\n";
            return false;
        }
        // The port file comes last: once it is there the server is ready.
        if (!_options.portFile.empty() && !WriteAtomically(_options.portFile, std::to_string(_port) + "\n", 0644)) {
            std::cerr << "paydesk-dev-server: cannot write " << _options.portFile << "\n";
            return false;
        }
        std::cout << "paydesk-dev-server: listening on http://127.0.0.1:" << _port << "/" << std::endl;
        return true;
    }
    // Blocks while the server is serving. It relies on the bind done in Start.
    bool Run() { return _server.listen_after_bind(); }

private:
    // Without a key file a new pair is made on each start, so clients need the new public key each
    // time. With one, the file holds the raw 32-byte seed, from which the same pair is derived
    // again. If the file is missing or too short, a new seed is written there, readable by the
    // owner only.
    bool LoadKey() {
        if (_options.signingKey.empty()) {
            crypto_sign_keypair(_publicKey, _secretKey);
            return true;
        }
        unsigned char seed[crypto_sign_SEEDBYTES];
        std::ifstream in(_options.signingKey, std::ios::binary);
        if (in && in.read(reinterpret_cast<char*>(seed), sizeof seed) && in.gcount() == sizeof seed) {
            crypto_sign_seed_keypair(_publicKey, _secretKey, seed);
            // Wipes the seed from the stack once the pair is derived; sodium_memzero is not
            // optimised away as a plain memset might be.
            sodium_memzero(seed, sizeof seed);
            return true;
        }
        randombytes_buf(seed, sizeof seed);
        crypto_sign_seed_keypair(_publicKey, _secretKey, seed);
        bool ok = WriteAtomically(_options.signingKey, std::string(reinterpret_cast<char*>(seed), sizeof seed), 0600);
        sodium_memzero(seed, sizeof seed);
        if (!ok) std::cerr << "paydesk-dev-server: cannot write the signing key " << _options.signingKey << "\n";
        return ok;
    }

    // Parsing with exceptions off yields a discarded value for bad JSON or an unreadable file, and
    // that fails the object test. A missing "products" becomes null through operator[] and fails
    // the array test.
    bool LoadCatalogue() {
        std::ifstream in(_options.catalogue);
        json doc = json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc["products"].is_array()) {
            std::cerr << "paydesk-dev-server: cannot read the catalogue " << _options.catalogue << "\n";
            return false;
        }
        for (const json& p : doc["products"]) {
            // Entries without a string id are skipped, not treated as an error. If an id occurs
            // twice, the later entry replaces the earlier one.
            if (!p.is_object() || !p.value("id", json()).is_string()) continue;
            Product product;
            product.type = p.value("type", "");
            product.price = p.value("price", 0.0);
            product.currency = p.value("currency", "");
            // Texts are kept per language, and just the English one is used; without it the field
            // stays empty.
            if (p.contains("title") && p["title"].is_object()) product.title = p["title"].value("en", "");
            if (p.contains("description") && p["description"].is_object())
                product.description = p["description"].value("en", "");
            _catalogue[p["id"].get<std::string>()] = product;
        }
        return true;
    }

    // A missing file means no purchases yet. A file that exists but is not a list stops the start,
    // because the next save would otherwise overwrite it.
    bool LoadPurchases() {
        std::error_code ec;
        if (!fs::exists(_options.purchases, ec)) return true;
        std::ifstream in(_options.purchases);
        json doc = json::parse(in, nullptr, false);
        if (!doc.is_array()) {
            std::cerr << "paydesk-dev-server: " << _options.purchases << " is not a purchase list\n";
            return false;
        }
        _purchases = std::move(doc);
        return true;
    }

    // Rewrites the whole list after a change. The caller must hold _mutex, which also keeps two
    // saves from sharing the temporary file.
    bool SavePurchases() { return WriteAtomically(_options.purchases, _purchases.dump(1) + "\n", 0600); }

    // The pointer leads into _purchases, so it is valid only under the lock and until the list
    // next grows. Null means no purchase has this id.
    json* FindPurchase(const std::string& id) {
        for (json& p : _purchases)
            if (p.value("Id", "") == id) return &p;
        return nullptr;
    }

    // Faults leave the queue in the order they were added, one per call, so two queued faults
    // affect two successive calls of that function. The caller holds the lock.
    std::optional<Fault> TakeFault(const std::string& function) {
        auto it = _faults.find(function);
        if (it == _faults.end() || it->second.empty()) return std::nullopt;
        Fault f = it->second.front();
        it->second.pop_front();
        return f;
    }

    // The status code goes into the JSON body; the HTTP status stays 200 for these answers. An
    // empty message is sent as null.
    static json Answer(int statusCode, const std::string& message, json purchases) {
        json a;
        a["StatusCode"] = statusCode;
        a["StatusMessage"] = message.empty() ? json() : json(message);
        a["Payload"] = nullptr;
        a["Products"] = json::array();
        a["Purchases"] = std::move(purchases);
        return a;
    }

    // The body must be the final text, after any fault has changed it, because the receiver checks
    // the signature against the exact bytes it gets.
    std::string Sign(const std::string& nonce, const std::string& body) {
        std::string signed_text = nonce + "\n" + body;
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(signed_text.data()),
                             signed_text.size(), _secretKey);
        return Base64(sig, sizeof sig);
    }

    void Routes() {
        // Matches a single path segment without hyphens, so it cannot catch the /pay/ or
        // /test-control/ paths.
        _server.Post(R"(/([A-Za-z0-9]+))", [this](const httplib::Request& req, httplib::Response& res) {
            Function(req, res);
        });
        _server.Get(R"(/pay/([A-Za-z0-9-]+))", [this](const httplib::Request& req, httplib::Response& res) {
            Page(req.matches[1], res);
        });
        _server.Post(R"(/pay/([A-Za-z0-9-]+)/(pay|decline))", [this](const httplib::Request& req, httplib::Response& res) {
            Decide(req.matches[1], req.matches[2] == "pay", res);
        });
        // Without the option these routes are not registered, so no fault can be queued.
        if (!_options.testControl) return;
        _server.Post("/test-control/fault", [this](const httplib::Request& req, httplib::Response& res) {
            json f = json::parse(req.body, nullptr, false);
            if (!f.is_object() || !f.value("function", json()).is_string() || !f.value("kind", json()).is_string()) {
                res.status = 400;
                return;
            }
            std::lock_guard lock(_mutex);
            // The key is the short name "new", "get" or "consume", not the function id. The whole
            // JSON goes along for the fault's parameters.
            _faults[f["function"].get<std::string>()].push_back({f["kind"].get<std::string>(), f});
            res.set_content("queued", "text/plain");
        });
        _server.Get("/test-control/requests", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            res.set_content(_requests.dump(), "application/json");
        });
    }

    // Handles a function call in three steps: under the lock it records the call, checks access,
    // takes a fault and builds the answer; without the lock it may wait; under the lock again it
    // signs. Faults act at different steps, which decides whether the purchase has already
    // changed.
    void Function(const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        std::string function;
        if (id == _options.functionNew) function = "new";
        else if (id == _options.functionGet) function = "get";
        else if (id == _options.functionConsume) function = "consume";
        if (function.empty() || req.get_param_value("mode") != "raw") {
            res.status = 404;
            return;
        }
        const std::string contentType = req.get_header_value("Content-Type");
        // A prefix test, so "text/plain; charset=utf-8" is accepted as well.
        const bool textPlain = contentType.rfind("text/plain", 0) == 0;
        const std::string expected = "Bearer " + _options.apiKey;
        const std::string given = req.get_header_value("Authorization");
        // The sizes are compared first because sodium_memcmp reads expected.size() bytes from both
        // strings. Its run time does not depend on where they differ.
        const bool authorized = given.size() == expected.size() &&
                                sodium_memcmp(given.data(), expected.data(), expected.size()) == 0;
        const std::string nonce = req.get_header_value("X-Request-Nonce");

        std::optional<Fault> fault;
        std::string body;
        {
            std::lock_guard lock(_mutex);
            json record = {{"function", function}, {"path", req.path}, {"mode", req.get_param_value("mode")},
                           {"contentType", contentType}, {"authorized", authorized}, {"nonce", nonce},
                           {"body", req.body}};
            // Recorded before the access check, so refused calls also show up in the list, with
            // authorized set to false where the key was wrong.
            _requests.push_back(record);
            if (!textPlain || !authorized) {
                res.status = 401;
                res.set_content("unauthorized", "text/plain");
                return;
            }
            // Taken after the access check, so a refused call does not use up a queued fault.
            fault = TakeFault(function);
            // Returns before Handle, so no purchase is created or changed and the answer carries
            // no signature.
            if (fault && fault->kind == "http500") {
                res.status = 500;
                res.set_content("internal error", "text/plain");
                return;
            }
            body = Handle(function, req.body, fault).dump();
            // Handle has already run, so the purchase is stored although the client gets JSON cut
            // off in the middle. The signature is made over this broken text and still matches it.
            if (fault && fault->kind == "malformed") body = "{\"StatusCode\": 200, \"Purchases\": [";
        }
        // Waits outside the lock so that other requests go on meanwhile. The time defaults to 30
        // seconds and is held between 0 and 120, so 500 becomes 120. The purchase was already
        // changed before the wait.
        if (fault && fault->kind == "hang") {
            const double seconds = std::clamp(fault->value.value("seconds", 30.0), 0.0, 120.0);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
        std::string signature;
        {
            std::lock_guard lock(_mutex);
            // "replay" signs with the nonce of the previously signed answer, or an empty one on
            // the first call. "bad_signature" signs the body plus a space. Both give well-formed
            // signatures that do not fit this answer.
            if (fault && fault->kind == "replay") signature = Sign(_lastNonce, body);
            else if (fault && fault->kind == "bad_signature") signature = Sign(nonce, body + " ");
            else signature = Sign(nonce, body);
            _lastNonce = nonce;
        }
        if (!(fault && fault->kind == "unsigned")) res.set_header("X-Signature", signature);
        res.set_content(body, "application/json");
    }

    // Under the lock.
    json Handle(const std::string& function, const std::string& text, const std::optional<Fault>& fault) {
        json request = json::parse(text, nullptr, false);
        if (!request.is_object()) return Answer(400, "request is not JSON", json::array());
        // A missing field and one of another type both give an empty string, so the lookups below
        // simply find nothing.
        auto str = [&](const char* name) {
            const json& v = request.value(name, json());
            return v.is_string() ? v.get<std::string>() : std::string();
        };
        // These two faults answer before any purchase is looked up or created, so the stored list
        // stays as it was.
        if (fault && fault->kind == "status")
            return Answer(fault->value.value("statusCode", 400), fault->value.value("message", ""), json::array());
        if (fault && fault->kind == "empty") return Answer(200, "", json::array());

        json answered;
        if (function == "new") {
            auto product = _catalogue.find(str("SKU"));
            if (product == _catalogue.end()) return Answer(404, "unknown product", json::array());
            json p;
            p["Id"] = NewGuid();
            p["Uid"] = NewGuid();
            p["CreatedAt"] = NowIso();
            p["Payload"] = request.value("Payload", json());
            p["UserUid"] = str("UserUid");
            p["BundleId"] = str("BundleId");
            p["SKU"] = product->first;
            p["Price"] = product->second.price;
            p["Type"] = product->second.type;
            p["IdempotenceKey"] = NewGuid();
            // 0 is open, 1 paid, 2 consumed and -1 declined. Decide moves 0 to 1 or -1, and
            // "consume" sets 2.
            p["Status"] = 0;
            // Uses the port really bound, which differs from the option when that is 0. The GUID's
            // hex digits and hyphens fit the /pay/ route pattern.
            p["Url"] = "http://127.0.0.1:" + std::to_string(_port) + "/pay/" + p["Id"].get<std::string>();
            p["Title"] = product->second.title;
            p["Description"] = product->second.description;
            _purchases.push_back(p);
            if (!SavePurchases()) return Answer(500, "cannot store the purchase", json::array());
            answered = p;
        } else {
            json* p = FindPurchase(str("PurchaseId"));
            // A purchase of another user gets the same answer as one that does not exist.
            if (!p || p->value("UserUid", "") != str("UserUid")) return Answer(404, "no such purchase", json::array());
            if (function == "consume") {
                // Open (0) and declined (-1) purchases are refused. One already consumed has
                // status 2 and passes, so repeating the call succeeds again and changes nothing.
                if (p->value("Status", 0) <= 0) return Answer(409, "not paid", json::array());
                (*p)["Status"] = 2;
                if (!SavePurchases()) return Answer(500, "cannot store the purchase", json::array());
            }
            answered = *p;
        }
        // These faults alter the copy in the answer, after the purchase was saved. With "paid",
        // for example, the client reads status 1 while an open purchase stays at 0 in the list.
        if (fault && fault->kind == "url") answered["Url"] = fault->value.value("url", "");
        if (fault && fault->kind == "sku") answered["SKU"] = fault->value.value("sku", "");
        if (fault && fault->kind == "id") answered["Id"] = NewGuid();
        if (fault && fault->kind == "paid") answered["Status"] = 1;
        return Answer(200, "", json::array({answered}));
    }

    // Shows the buttons only while the purchase is open; later it shows the outcome.
    void Page(const std::string& id, httplib::Response& res) {
        std::lock_guard lock(_mutex);
        json* p = FindPurchase(id);
        if (!p) {
            res.status = 404;
            res.set_content("<!doctype html><title>Not found</title><p>No such purchase.</p>", "text/html");
            return;
        }
        std::ostringstream price;
        // Stream formatting drops trailing zeros, so 4.99 shows as "4.99" and 5.0 as "5".
        price << p->value("Price", 0.0);
        auto product = _catalogue.find(p->value("SKU", ""));
        // The currency is not stored with the purchase, so it is looked up now. If the product has
        // left the catalogue, the bare number is shown.
        if (product != _catalogue.end() && !product->second.currency.empty()) price << " " << product->second.currency;
        const int status = p->value("Status", 0);
        std::string html = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Payment</title></head><body>";
        html += "<h1>" + HtmlEscape(p->value("Title", "")) + "</h1>";
        html += "<p>" + HtmlEscape(p->value("Description", "")) + "</p>";
        html += "<p>Price: " + HtmlEscape(price.str()) + "</p>";
        if (status == 0) {
            html += "<form method=\"post\" action=\"/pay/" + HtmlEscape(id) + "/pay\"><button>Pay</button></form>";
            html += "<form method=\"post\" action=\"/pay/" + HtmlEscape(id) +
                    "/decline\"><button>Decline</button></form>";
        } else {
            // Any positive status counts as paid, which includes a consumed purchase.
            html += status > 0 ? "<p>Paid. You can return to the game.</p>" : "<p>Declined.</p>";
        }
        html += "</body></html>";
        res.set_content(html, "text/html; charset=utf-8");
    }

    // The first decision stands: only an open purchase changes. The reply follows the stored
    // status, not the button, so a decline sent for a paid purchase still answers "Paid".
    void Decide(const std::string& id, bool pay, httplib::Response& res) {
        std::lock_guard lock(_mutex);
        json* p = FindPurchase(id);
        if (!p) {
            res.status = 404;
            return;
        }
        if (p->value("Status", 0) == 0) {
            (*p)["Status"] = pay ? 1 : -1;
            if (!SavePurchases()) {
                res.status = 500;
                res.set_content("cannot store the purchase", "text/plain");
                return;
            }
        }
        res.set_content(p->value("Status", 0) > 0 ? "<!doctype html><p>Paid. You can return to the game.</p>"
                                                  : "<!doctype html><p>Declined.</p>",
                        "text/html");
    }

    Options _options;
    httplib::Server _server;
    int _port = 0;
    unsigned char _publicKey[crypto_sign_PUBLICKEYBYTES]{};
    unsigned char _secretKey[crypto_sign_SECRETKEYBYTES]{};
    std::map<std::string, Product> _catalogue;
    std::mutex _mutex;
    json _purchases = json::array();
    json _requests = json::array();
    std::map<std::string, std::deque<Fault>> _faults;
    // Nonce of the answer signed last, kept for the "replay" fault.
    std::string _lastNonce;
};

// Returns the exit code 2 so that main can print the help and leave in one statement.
int Usage() {
    std::cerr << "usage: paydesk-dev-server --purchases FILE --catalogue FILE [--port N] [--port-file FILE]\n"
                 "       [--public-key-file FILE] [--signing-key FILE] [--test-control]\n"
                 "environment: ORB_FUNCTIONS_API_KEY (required), ORB_FUNCTION_NEW, ORB_FUNCTION_GET, "
                 "ORB_FUNCTION_CONSUME\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Returns null when no argument is left. The option's condition then fails, the chain
        // falls through to its final else, and the usage text is shown.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--test-control") o.testControl = true;
        else if (a == "--purchases" && (v = next())) o.purchases = v;
        else if (a == "--catalogue" && (v = next())) o.catalogue = v;
        else if (a == "--port-file" && (v = next())) o.portFile = v;
        else if (a == "--public-key-file" && (v = next())) o.publicKeyFile = v;
        else if (a == "--signing-key" && (v = next())) o.signingKey = v;
        else if (a == "--port" && (v = next())) {
            char* end = nullptr;
            long port = std::strtol(v, &end, 10);
            // A character left after the number, as in "80a", is refused, and so is a value
            // outside 0 to 65535.
            if (*end || port < 0 || port > 65535) return Usage();
            o.port = static_cast<int>(port);
        } else return Usage();
    }
    if (o.purchases.empty() || o.catalogue.empty()) return Usage();
    auto key = Environment("ORB_FUNCTIONS_API_KEY");
    if (!key) {
        std::cerr << "paydesk-dev-server: set ORB_FUNCTIONS_API_KEY\n";
        return 2;
    }
    o.apiKey = *key;
    if (auto v = Environment("ORB_FUNCTION_NEW")) o.functionNew = *v;
    if (auto v = Environment("ORB_FUNCTION_GET")) o.functionGet = *v;
    if (auto v = Environment("ORB_FUNCTION_CONSUME")) o.functionConsume = *v;
    // Must come before Start, which draws random bytes and makes keys. A return of 1 means the
    // library was already initialised, so only negative values are errors.
    if (sodium_init() < 0) return 1;
    PaymentServer server(std::move(o));
    if (!server.Start()) return 1;
    return server.Run() ? 0 : 1;
}
