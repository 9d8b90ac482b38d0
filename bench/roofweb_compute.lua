-- wrk: the computation of one CONEFULL row, as the page asks for it.
wrk.method = "POST"
wrk.body = os.getenv("ROOF_BENCH_BODY")
wrk.headers["Content-Type"] = "application/json"
