-- wrk: a new estimate saved, as the page creates one: one transaction of the store each.
wrk.method = "POST"
wrk.body = os.getenv("ROOF_BENCH_ESTIMATE")
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Origin"] = os.getenv("ROOF_BENCH_ORIGIN")
