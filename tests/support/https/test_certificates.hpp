#pragma once
// Certificates made at test time, so no key material lives in the repository: a certificate
// authority and server certificates it signs for chosen names (IP addresses or host names).
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

struct ServerCertificate {
    X509Ptr cert;
    PkeyPtr key;
};

class TestAuthority {
public:
    // A new self-signed authority named `name`, its certificate written as PEM to `pem_file`.
    TestAuthority(const std::string& name, std::filesystem::path pem_file);

    // The file a client is told to trust.
    const std::filesystem::path& pem_file() const { return pem_file_; }
    // A server certificate for `names` ("127.0.0.1" and other addresses become IP entries, the rest DNS
    // entries), signed by this authority.
    ServerCertificate issue(const std::vector<std::string>& names) const;

private:
    PkeyPtr key_;
    X509Ptr cert_;
    std::filesystem::path pem_file_;
};

// What most tests need: a folder of their own, the authority the client trusts, one it does not, and a
// certificate for the loopback address signed by the trusted one.
struct TestPki {
    struct Folder {
        std::filesystem::path path;
        Folder();
        ~Folder();
    };
    Folder folder;
    TestAuthority trusted{"Emberdeep test authority", folder.path / "trusted.pem"};
    TestAuthority stranger{"Unknown authority", folder.path / "stranger.pem"};
    ServerCertificate loopback = trusted.issue({"127.0.0.1", "localhost"});
};

}  // namespace testing_support
