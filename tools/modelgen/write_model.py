#!/usr/bin/env python3
"""Writes small valid model files for tests and benchmarks.

  write_model.py a2 --channels 8 --seed 1 out.nmod
      the fixed 23-layer WaveNet with uniform random weights in [-scale, scale]
  write_model.py a2 --channels 3 --zero --head-bias 0.5 --head-scale 2 out.nmod
      all weights zero except the ones given
  write_model.py a2 --channels 3 --weights list.json out.nmod
      explicit weights (a JSON array in file order)
  write_model.py container --submodel 0.5 small.nmod --submodel 1.0 large.nmod out.nmod
      a container of complete model files, in ascending order of max value
"""

import argparse
import json
import random
import sys

KERNEL_SIZES = [6] * 14 + [15, 15] + [6] * 7
DILATIONS = [1, 3, 7, 17, 41, 101, 239] * 2 + [1, 13] + [1, 3, 7, 17, 41, 101, 239]
HEAD_KERNEL = 16


def a2_weight_count(channels):
    c = channels
    layers = sum(c * c * k + c * c + 3 * c for k in KERNEL_SIZES)
    return c + layers + HEAD_KERNEL * c + 2


def a2_config(channels):
    return {
        "layers": [{
            "input_size": 1,
            "condition_size": 1,
            "channels": channels,
            "bottleneck": channels,
            "head": {"out_channels": 1, "kernel_size": HEAD_KERNEL, "bias": True},
            "kernel_sizes": KERNEL_SIZES,
            "dilations": DILATIONS,
            "activation": [{"type": "LeakyReLU", "negative_slope": 0.01}] * len(DILATIONS),
            "gating_mode": ["none"] * len(DILATIONS),
            "layer1x1": {"active": True, "groups": 1},
            "head1x1": {"active": False, "out_channels": channels, "groups": 1},
        }],
        "head": None,
        "head_scale": 1.0,
    }


def a2_weights(args):
    count = a2_weight_count(args.channels)
    if args.weights:
        with open(args.weights) as f:
            weights = [float(w) for w in json.load(f)]
        if len(weights) != count:
            sys.exit(f"expected {count} weights, got {len(weights)}")
    elif args.zero:
        weights = [0.0] * count
    else:
        rng = random.Random(args.seed)
        weights = [rng.uniform(-args.scale, args.scale) for _ in range(count)]
    if args.head_bias is not None:
        weights[-2] = args.head_bias
    if args.head_scale is not None:
        weights[-1] = args.head_scale
    return weights


def document(args, architecture, config, weights):
    doc = {"version": args.version, "architecture": architecture, "config": config, "weights": weights}
    if args.sample_rate is not None:
        doc["sample_rate"] = args.sample_rate
    return doc


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="kind", required=True)

    def common(p):
        p.add_argument("--version", default="0.5.4")
        p.add_argument("--sample-rate", type=float, default=48000.0)
        p.add_argument("output")

    a2 = sub.add_parser("a2", help="fixed 23-layer WaveNet")
    a2.add_argument("--channels", type=int, choices=[3, 8], required=True)
    a2.add_argument("--seed", type=int, default=1)
    a2.add_argument("--scale", type=float, default=0.1)
    a2.add_argument("--zero", action="store_true")
    a2.add_argument("--weights")
    a2.add_argument("--head-bias", type=float)
    a2.add_argument("--head-scale", type=float)
    common(a2)

    container = sub.add_parser("container", help="container of complete model files")
    container.add_argument("--submodel", nargs=2, action="append", metavar=("MAX_VALUE", "FILE"), required=True)
    common(container)

    args = parser.parse_args()
    if args.kind == "a2":
        doc = document(args, "WaveNet", a2_config(args.channels), a2_weights(args))
    else:
        submodels = []
        for max_value, path in args.submodel:
            with open(path) as f:
                submodels.append({"max_value": float(max_value), "model": json.load(f)})
        doc = document(args, "SlimmableContainer", {"submodels": submodels}, [])

    with open(args.output, "w") as f:
        json.dump(doc, f)


if __name__ == "__main__":
    main()
