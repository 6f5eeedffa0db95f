// collector: a local stand-in for the publisher's analytics collector. It listens with HTTPS on
// loopback, answers the single, batch and test paths, the configuration request and the game's
// remote configuration, keeps every received record in SQLite and prints counts.
//
//   collector [--port 8443] [--dir collector-data] [--remote-config FILE]
//
// GET /remote-config answers the file given with --remote-config, read at each request (so it
// can be edited while the collector runs), or {} without one.
//
// On first start it makes a CA and a server certificate for 127.0.0.1 and localhost in the
// folder and prints the CA file to give the game (norvo.http.caFile) or norvo-demo (--ca).
#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/collector/CollectorStore.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
using vexa::collector::CollectorStore;
using vexa::collector::ReceivedRecord;

// Prepares a folder with certificates and a database, then serves HTTPS on loopback until a signal
// stops it. A received log goes from the request body through FromEnvelope into a ReceivedRecord,
// then into the store, and the new counts are printed. FromEnvelope refuses bad input by throwing:
// the single handler turns that into status 400, the batch handler into one failed entry. The
// handlers refer to locals of main, which outlive them because main blocks in listen_after_bind.
std::string Quote(const fs::path& p) {
  std::string out = "'";
  // Inside single quotes a POSIX shell has no escape, so a quote closes the text, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs through the shell, so callers must pass paths through Quote. Each run overwrites
// openssl.log, and since the caller stops at the first failure, the log then holds the failing
// command's output.
bool Openssl(const std::string& arguments, const fs::path& folder) {
  const std::string command = "openssl " + arguments + " >" + Quote(folder / "openssl.log") + " 2>&1";
  return std::system(command.c_str()) == 0;
}

// A CA and a server certificate it signed, made once per folder.
bool MakeCertificates(const fs::path& folder) {
  // All three files the server and its clients need must be there. If one is missing everything is
  // made again, including the CA, so clients must then be given the new ca.pem.
  if (fs::exists(folder / "ca.pem") && fs::exists(folder / "server.pem") && fs::exists(folder / "server.key")) return true;
  {
    // The inner block closes the stream, so the text is on disk before openssl reads it.
    std::ofstream ext(folder / "server.ext");
    // TLS clients match the host against these alternative names, so both the name and the address
    // are listed.
    ext << "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
           "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
  }
  // The order matters: the self-signed CA first, then the server's key and request, then the
  // certificate signed from both. The keys are left without a passphrase (-nodes), so openssl does
  // not stop to ask for one.
  return Openssl("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 825 -subj '/CN=Vexa Local Collector CA'"
                 " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
                 " -keyout " + Quote(folder / "ca.key") + " -out " + Quote(folder / "ca.pem"),
                 folder) &&
         Openssl("req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=localhost'"
                 " -keyout " + Quote(folder / "server.key") + " -out " + Quote(folder / "server.csr"),
                 folder) &&
         Openssl("x509 -req -days 825 -in " + Quote(folder / "server.csr") + " -CA " + Quote(folder / "ca.pem") +
                 " -CAkey " + Quote(folder / "ca.key") + " -CAcreateserial -extfile " + Quote(folder / "server.ext") +
                 " -out " + Quote(folder / "server.pem"),
                 folder);
}

// One single-log envelope as a record; throws when it is not one.
ReceivedRecord FromEnvelope(const Json& envelope, const std::string& path) {
  if (!envelope.is_object()) throw std::invalid_argument("the envelope is not an object");
  ReceivedRecord r;
  r.path = path;
  // The record is JSON text inside the envelope and is stored exactly as received. at() throws on
  // a missing key and get on a wrong type, which makes these three fields required.
  r.data = envelope.at("data").get<std::string>();
  r.event = envelope.at("event").get<std::string>();
  r.clientSendTime = envelope.at("clientSendTime").get<int64_t>();
  // These two may be missing and are then "".
  r.packageName = envelope.value("packageName", "");
  r.platform = envelope.value("platform", "");
  // Parsing without exceptions gives a discarded value for bad text, so broken JSON and JSON that
  // is not an object share one message.
  const auto record = Json::parse(r.data, nullptr, false);
  if (record.is_discarded() || !record.is_object()) throw std::invalid_argument("data is not a JSON object's text");
  // A record without a uuid, or with one that is not a string, is still accepted and keeps "".
  if (auto it = record.find("uuid"); it != record.end() && it->is_string()) r.uuid = it->get<std::string>();
  return r;
}

// A signal handler gets no context of its own, so the server is reached through this pointer; it
// is null until main sets it.
httplib::SSLServer* running = nullptr;
void StopOnSignal(int) {
  // Makes listen_after_bind return in main, which then prints the final counts and exits normally.
  if (running) running->stop();
}

int Usage() {
  std::cerr << "usage: collector [--port N] [--dir FOLDER] [--remote-config FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8443;
  fs::path dir = "collector-data";
  fs::path remoteConfig;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so a last argument standing alone, such as --port without a
    // number, ends in the usage text.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--port") {
      try {
        // stoi throws both for text that is no number and for one too large for an int.
        port = std::stoi(value);
      } catch (const std::exception&) {
        return Usage();
      }
    } else if (arg == "--dir") {
      dir = value;
    } else if (arg == "--remote-config") {
      remoteConfig = value;
    } else {
      return Usage();
    }
  }
  std::error_code ec;
  // Has to come before the certificates, which are written into this folder together with
  // openssl.log. A folder that already exists is not an error.
  fs::create_directories(dir, ec);
  if (ec || !MakeCertificates(dir)) {
    std::cerr << "collector: cannot make certificates in " << dir << " (see openssl.log there)\n";
    return 1;
  }
  try {
    // Declared before the server, so it is destroyed after it.
    CollectorStore store(dir / "collector.db");
    httplib::SSLServer server((dir / "server.pem").string().c_str(), (dir / "server.key").string().c_str());
    if (!server.is_valid()) {
      std::cerr << "collector: the certificate in " << dir << " cannot be used\n";
      return 1;
    }
    auto printCounts = [&](const std::string& what) {
      // The numbers come from the database, so records kept from earlier runs in the same folder
      // are included.
      std::cout << what << " - " << store.Count() << " records stored, " << store.Duplicates() << " duplicate uuids"
                << std::endl;
    };

    // Handlers run on the server's worker threads; the store does its own locking. The success
    // text is set only after Add returns, so a record that could not be stored is answered with
    // 400.
    auto single = [&](const httplib::Request& req, httplib::Response& res) {
      try {
        store.Add(FromEnvelope(Json::parse(req.body), req.path));
        res.set_content("Request processed successfully.", "text/plain");
        printCounts("1 log on " + req.path);
      } catch (const std::exception& e) {
        res.status = 400;
        res.set_content(std::string("Bad request: ") + e.what(), "text/plain");
      }
    };
    // The body is a list of strings, each the JSON text of one envelope. Only a body that is not a
    // list is refused as a whole: with three entries and one bad, the answer is still status 200,
    // with successCount 2, failCount 1 and one error.
    auto batch = [&](const httplib::Request& req, httplib::Response& res) {
      const auto list = Json::parse(req.body, nullptr, false);
      if (list.is_discarded() || !list.is_array()) {
        res.status = 400;
        res.set_content("Bad request: the body is not a list of envelopes", "text/plain");
        return;
      }
      Json answer{{"successCount", 0}, {"failCount", 0}, {"errors", Json::array()}};
      for (const auto& text : list) {
        try {
          store.Add(FromEnvelope(Json::parse(text.get<std::string>()), req.path));
          answer["successCount"] = answer["successCount"].get<int>() + 1;
        } catch (const std::exception& e) {
          answer["failCount"] = answer["failCount"].get<int>() + 1;
          // An entry that is not a string fails in get above, so it is reported here by its JSON
          // text instead.
          answer["errors"].push_back({{"exception", e.what()}, {"data", text.is_string() ? text.get<std::string>() : text.dump()}});
        }
      }
      res.set_content(answer.dump(), "application/json");
      // Counts the entries received, failed ones included.
      printCounts(std::to_string(list.size()) + " logs on " + req.path);
    };
    // The real and the test paths share their handlers; the path stored with each record tells
    // them apart.
    server.Post("/event-log-v2", single);
    server.Post("/fake/event-log-v2", single);
    server.Post("/batch/event-log-v2", batch);
    server.Post("/batch/fake/event-log-v2", batch);
    // The configuration request: no A/B test and no values, so every default holds.
    server.Post("/kapigateway/abtestingservice/sdk-request/get-config", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"runningAbTesting":null,"abTestingFields":[],"campaignMeta":{},"configs":{}})",
                      "application/json");
    });
    // The game's remote configuration: the file as it is now, or no values at all.
    server.Get("/remote-config", [&remoteConfig](const httplib::Request&, httplib::Response& res) {
      // No file given means {} with status 200, while a given file that cannot be opened is an
      // error, so a mistyped path does not look like an empty configuration.
      if (remoteConfig.empty()) {
        res.set_content("{}", "application/json");
        return;
      }
      std::ifstream in(remoteConfig, std::ios::binary);
      if (!in) {
        res.status = 500;
        res.set_content("the remote configuration file cannot be read", "text/plain");
        return;
      }
      std::ostringstream text;
      text << in.rdbuf();
      res.set_content(text.str(), "application/json");
    });
    server.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

    // Set before the handlers are installed, so a signal finds the server.
    running = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    // Binding is separate from listening so that a port in use is reported before the address is
    // printed.
    if (!server.bind_to_port("127.0.0.1", port)) {
      std::cerr << "collector: cannot listen on 127.0.0.1:" << port << "\n";
      return 1;
    }
    std::cout << "collector on https://127.0.0.1:" << port << "\n"
              << "CA file: " << fs::absolute(dir / "ca.pem").string() << "\n"
              << "records: " << fs::absolute(dir / "collector.db").string() << std::endl;
    printCounts("started");
    // Blocks until the server is stopped.
    server.listen_after_bind();
    printCounts("stopped");
  } catch (const std::exception& e) {
    std::cerr << "collector: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
