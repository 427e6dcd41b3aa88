/*
 * Makes throwaway certificates in memory with OpenSSL: a self-signed authority, whose certificate
 * is also written to a PEM file, and server certificates signed by it. Both start from
 * new_certificate(), then get an issuer name and extensions, and are signed last because the
 * signature covers everything set before it. A failed key, extension, signature or file write
 * becomes an exception through check(). Folder supplies a temporary directory that is removed with
 * it.
 */
#include "support/https/test_certificates.hpp"

#include <arpa/inet.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <unistd.h>

#include <cstdio>
#include <system_error>
#include <stdexcept>

namespace testing_support {

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

PkeyPtr new_key() {
    PkeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer and subject give the text forms something to work from: "hash" is computed from
    // the subject's public key, so the key must already be set.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext() stores its own copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// The result has no issuer name, extensions or signature yet; the caller adds them in that order.
X509Ptr new_certificate(const std::string& common_name, EVP_PKEY* subject_key, long serial) {
    X509Ptr cert(X509_new());
    check(cert != nullptr, "certificate");
    X509_set_version(cert.get(), 2);  // v3, for the extensions
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago until a day from now, so a slightly slow clock does not reject a
    // fresh certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), subject_key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name.c_str()),
                               -1, -1, 0);
    return cert;
}

bool is_ip_address(const std::string& name) {
    unsigned char buf[16];
    return inet_pton(AF_INET, name.c_str(), buf) == 1 || inet_pton(AF_INET6, name.c_str(), buf) == 1;
}

}  // namespace

TestAuthority::TestAuthority(const std::string& name, std::filesystem::path pem_file)
    : key_(new_key()), cert_(new_certificate(name, key_.get(), 1)), pem_file_(std::move(pem_file)) {
    // Issuer and subject are the same name, as a self-signed root needs.
    X509_set_issuer_name(cert_.get(), X509_get_subject_name(cert_.get()));
    add_extension(cert_.get(), cert_.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert_.get(), cert_.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(cert_.get(), cert_.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(cert_.get(), key_.get(), EVP_sha256()) > 0, "signing the authority");

    FILE* f = std::fopen(pem_file_.c_str(), "wb");
    check(f != nullptr, "writing the authority's file");
    // The result is kept so the file is closed before check() can throw.
    const bool written = PEM_write_X509(f, cert_.get()) == 1;
    std::fclose(f);
    check(written, "writing the authority's file");
}

ServerCertificate TestAuthority::issue(const std::vector<std::string>& names) const {
    // Shared by all authorities, so the first certificate issued gets 101 and no number repeats;
    // an authority itself has 1.
    static long serial = 100;
    ServerCertificate out{nullptr, new_key()};
    out.cert = new_certificate(names.empty() ? "server" : names.front(), out.key.get(), ++serial);
    X509_set_issuer_name(out.cert.get(), X509_get_subject_name(cert_.get()));
    std::string alt;
    for (const std::string& n : names) alt += (alt.empty() ? "" : ",") + std::string(is_ip_address(n) ? "IP:" : "DNS:") + n;
    add_extension(out.cert.get(), cert_.get(), NID_basic_constraints, "critical,CA:FALSE");
    add_extension(out.cert.get(), cert_.get(), NID_key_usage, "critical,digitalSignature");
    add_extension(out.cert.get(), cert_.get(), NID_ext_key_usage, "serverAuth");
    if (!alt.empty()) add_extension(out.cert.get(), cert_.get(), NID_subject_alt_name, alt);
    check(X509_sign(out.cert.get(), key_.get(), EVP_sha256()) > 0, "signing the server certificate");
    return out;
}

TestPki::Folder::Folder() {
    static int made = 0;
    // The process id keeps parallel test runs apart, and the counter separates folders within one
    // run.
    path = std::filesystem::temp_directory_path() /
           ("ember_pki_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
    std::filesystem::create_directories(path);
}

TestPki::Folder::~Folder() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(path, ec);
}

}  // namespace testing_support
